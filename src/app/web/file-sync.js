// fsync as the page has it without the script's pausing: the file is already in memory, and the
// page copies the saves to IndexedDB itself after every write (page.js). The pausing build's own
// fsync would start that copy and pause the store's writer in the middle of a write, which it is
// not built for.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (stream.stream_ops && stream.stream_ops.fsync) {
      return -stream.stream_ops.fsync(stream);
    }
    return 0;
  },
});
