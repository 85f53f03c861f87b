// The player's files in the browser: the home folder (settings, the kept
// game, the scores) is IndexedDB's, through Emscripten's IDBFS. It is read
// back before the game starts, and written out after every rename (each
// save ends in one, as does setting a damaged file aside) and when the
// page is hidden or left, since a page is closed, never exited. Files get
// the modes of a usual umask: Emscripten's starts at 0777.
(function() {
  var home = '/home/web_user';
  var syncing = false;
  var again = false;

  function sync() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    Module['tolvaneSyncing'] = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      Module['tolvaneSyncing'] = again;
      if (error) err('tolvane: warning: the browser\'s storage did not take the saved files: ' + error);
      Module['tolvaneSynced'] = (Module['tolvaneSynced'] || 0) + 1;
      if (again) {
        again = false;
        sync();
      }
    });
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    FS.mkdirTree(home);
    FS.mount(IDBFS, {}, home);
    var rename = FS.rename;
    FS.rename = function(from, to) {
      rename(from, to);
      if (String(to).indexOf(home + '/') === 0) sync();
    };
    addRunDependency('tolvane-storage');
    FS.syncfs(true, function(error) {
      if (error) err('tolvane: warning: the browser\'s storage cannot be read: ' + error);
      removeRunDependency('tolvane-storage');
    });
    window.addEventListener('pagehide', sync);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') sync();
    });
  });

  var initialized = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function() {
    _umask(18);  // 022
    if (initialized) initialized();
  };
})();
