// The browser build's libraries as a command-line program under node (cellforge-node.js): the
// same game for comparing the browser's arithmetic with the desktop's, headless, on this
// machine's files. The assets are found as the desktop finds them beside itself.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(() => {
  ENV['CELLFORGE_ASSETS'] = process.env['CELLFORGE_ASSETS'] || require('path').join(__dirname, 'assets');
});
