// The larger tile sheets in the browser: tile@2x.pdn and up lie beside the
// page, not in the game's data, and are fetched only as far as the screen
// needs them: the picture, in fullscreen at the most, is the largest 4:3
// rectangle on the screen, in device pixels, and a sheet beyond that scale
// is never drawn from. The sheet the canvas needs now comes before the
// game starts; the others up to the screen's scale follow once it runs, so
// that they are there when the canvas grows (a sheet the game looked for
// before it came is drawn from another sheet for that run).
(function() {
  var folder = '/usr/share/tolvane';
  var largest = 4;
  var ratio = window.devicePixelRatio || 1;

  function factorFor(width, height) {
    var scale = Math.min(width / 640, height / 480);
    var factor = 1;
    while (factor < largest && factor < scale - 1e-9) ++factor;
    return factor;
  }

  function fetchSheet(factor, then) {
    var name = 'tile@' + factor + 'x.pdn';
    var url = Module['locateFile'] ? Module['locateFile'](name, '') : name;
    fetch(url).then(function(response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function(bytes) {
      FS.writeFile(folder + '/' + name, new Uint8Array(bytes));
    }).catch(function(error) {
      err('tolvane: warning: ' + name + ' is not fetched: ' + error);
    }).finally(then);
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    var screenFactor = factorFor(Math.max(screen.width, window.innerWidth) * ratio,
                                 Math.max(screen.height, window.innerHeight) * ratio);
    var canvas = Module['canvas'];
    var box = canvas ? canvas.getBoundingClientRect() : {width: 640, height: 480};
    var now = Math.min(screenFactor, factorFor(box.width * ratio, box.height * ratio));
    Module['tolvaneSheetFactor'] = screenFactor;
    if (now > 1) {
      addRunDependency('tolvane-sheet');
      fetchSheet(now, function() { removeRunDependency('tolvane-sheet'); });
    }
    var later = [];
    for (var f = 2; f <= screenFactor; ++f) {
      if (f !== now) later.push(f);
    }
    // One after another, once the game runs.
    Module['postRun'] = [].concat(Module['postRun'] || [], function() {
      (function next() {
        if (later.length > 0) fetchSheet(later.shift(), next);
      })();
    });
  });
})();
