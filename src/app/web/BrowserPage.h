#pragma once

namespace cf {

class Session;

// The game's side of the page it runs in (page.js is the other): the signals the page's own
// script and the browser test wait for, the state they read, and copying the saves to the
// browser's lasting storage. Browser build only.
class BrowserPage {
public:
    // The session the page reads the state of, whose saves it keeps. Until Detach.
    static void Attach(Session& session);
    static void Detach();
    // Frame number frame was drawn, in the milliseconds its stepping and drawing took; the first
    // one resolves window.cellforge.ready.
    static void FrameShown(long frame, double milliseconds);
    // Hands control to the browser until its next animation frame, so the frame just drawn is
    // shown; the game goes on from here then.
    static void AwaitNextFrame();
    // The command line's script played out (status as the desktop would exit with); its final
    // state becomes window.cellforge.final. Without a script (session null) nothing is told.
    static void ScriptEnded(const Session* session, int status);
    // The run is over (--frames, or an error already printed): the page says so.
    static void Ended(int status);
};

}  // namespace cf
