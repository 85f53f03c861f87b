// The larger tile sheets in the browser: tile@2x.pdn and up lie beside the
// page, not in the game's data, and are fetched before the game starts
// only as far as the screen needs them: the picture, in fullscreen at the
// most, is the largest 4:3 rectangle on the screen, in device pixels; a
// sheet beyond that scale would never be drawn from.
(function() {
  var folder = '/usr/share/tolvane';
  var largest = 4;

  function neededFactor() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(screen.width, window.innerWidth) * ratio;
    var height = Math.max(screen.height, window.innerHeight) * ratio;
    var scale = Math.min(width / 640, height / 480);
    var factor = 1;
    while (factor < largest && factor < scale - 1e-9) ++factor;
    return factor;
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    var factor = neededFactor();
    Module['tolvaneSheetFactor'] = factor;
    for (var f = 2; f <= factor; ++f) {
      (function(name) {
        addRunDependency('tolvane-' + name);
        var url = Module['locateFile'] ? Module['locateFile'](name, '') : name;
        fetch(url).then(function(response) {
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          return response.arrayBuffer();
        }).then(function(bytes) {
          FS.writeFile(folder + '/' + name, new Uint8Array(bytes));
        }).catch(function(error) {
          // The game draws that scale from another sheet then.
          err('tolvane: warning: ' + name + ' is not fetched: ' + error);
        }).finally(function() {
          removeRunDependency('tolvane-' + name);
        });
      })('tile@' + f + 'x.pdn');
    }
  });
})();
