// fsync in the browser: Emscripten's own, in a build with ASYNCIFY, sleeps
// until the whole IndexedDB folder is written out, a sleep the game's
// writes do not expect (they reach fsync through a function pointer,
// which the build's ASYNCIFY does not follow). The files are in memory
// and complete once written; storage_web.js writes the folder out after
// the rename that ends every save.
mergeInto(LibraryManager.library, {
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
