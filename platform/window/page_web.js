// The page's side of the game's window in the browser (page_web.h): the
// sleep that hands the page back to the browser until an event or a time,
// the present that puts only the changed rectangles on the canvas, the
// page's fullscreen, and counts the page's tests read (Module.tolvane*).
mergeInto(LibraryManager.library, {
  $TolvanePage: {
    // The sleep under way: its wake-up, whether events end it, its timer.
    wake: null,
    onEvents: false,
    timer: 0,
    listening: false,
    // A MessageChannel's message is a task of its own: it runs once the
    // event being dispatched has reached every listener (SDL's among them,
    // which queues it), and unlike a timer it is never held back.
    channel: null,
    image: null,
    context: null,
    // A resize to answer with the last picture; a resize being sent.
    restore: false,
    dispatching: false,
    watching: false,

    count: function(name, by) {
      Module[name] = (Module[name] || 0) + by;
    },

    end: function(byEvent) {
      var wake = TolvanePage.wake;
      if (wake === null) return;
      TolvanePage.wake = null;
      if (TolvanePage.timer !== 0) clearTimeout(TolvanePage.timer);
      TolvanePage.timer = 0;
      TolvanePage.count('tolvaneWakes', 1);
      wake(byEvent ? 1 : 0);
    },

    // After an event of the page: the sleep, if events end it, ends once
    // the event's dispatch is over. A resize may have set the canvas's
    // size, which clears it even when the size stays: the picture goes back
    // then, before the game draws anything new.
    noticed: function(event) {
      var page = TolvanePage;
      if (event.type === 'resize' || event.type === 'fullscreenchange') page.restore = true;
      if (page.restore || (page.wake !== null && page.onEvents)) page.channel.port2.postMessage(1);
    },

    // The page sized the canvas anew without a resize of the window (its
    // devicePixelRatio changed): SDL's canvas driver follows the CSS size
    // on a resize of the window, so it is told of one. The page's own
    // listener, which runs first, then finds the sizes set.
    resized: function() {
      var page = TolvanePage;
      if (page.dispatching) return;
      page.dispatching = true;
      try {
        window.dispatchEvent(new Event('resize'));
      } finally {
        page.dispatching = false;
      }
    },

    // The last picture again on a canvas that a resize left at its size.
    putBack: function() {
      var page = TolvanePage;
      page.restore = false;
      var canvas = Module['canvas'];
      if (!canvas || page.image === null || page.context === null) return;
      if (canvas.width === page.image.width && canvas.height === page.image.height) {
        page.context.putImageData(page.image, 0, 0);
      }
    },

    listen: function() {
      var page = TolvanePage;
      if (page.listening) return;
      page.listening = true;
      page.channel = new MessageChannel();
      page.channel.port1.onmessage = function(message) {
        if (page.restore) page.putBack();
        page.end(message.data === 1);
      };
      // Everything SDL's canvas driver turns into events.
      var names = ['keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'mousemove', 'mouseenter',
                   'mouseleave', 'mouseout', 'mouseover', 'wheel', 'touchstart', 'touchend', 'touchmove',
                   'touchcancel', 'focus', 'blur', 'resize'];
      names.forEach(function(name) {
        window.addEventListener(name, page.noticed, true);
      });
      document.addEventListener('visibilitychange', page.noticed, true);
      document.addEventListener('fullscreenchange', page.noticed, true);
      if (Module['canvas']) Module['canvas'].addEventListener('tolvane-size', page.resized);
    },

    // The game's main sleeps from its first wait on, so Emscripten, which
    // tells the page of a main that returns (Module.onExit), never sees it
    // return: once main has gone to sleep the first time, the end of all
    // its sleeping is that return, and the page is told of it then.
    watchEnd: function() {
      if (TolvanePage.watching) return;
      TolvanePage.watching = true;
      Promise.resolve().then(function() {
        return Asyncify.whenDone();
      }).then(function(status) {
        Module['tolvaneEnded'] = true;
        if (typeof Module['onExit'] === 'function') Module['onExit'](status);
      });
    },

    sleep: function(untilMs, wakeOnEvents, wake) {
      TolvanePage.watchEnd();
      TolvanePage.listen();
      TolvanePage.wake = wake;
      TolvanePage.onEvents = wakeOnEvents;
      if (untilMs < 0) return;
      var leftMs = untilMs - performance.now();
      if (leftMs <= 0) {
        TolvanePage.channel.port2.postMessage(0);
        return;
      }
      // A timer is never early; its end hops once more through the channel,
      // so that the game's next short timer is not one nested in it, which
      // browsers hold back to 4 ms.
      TolvanePage.timer = setTimeout(function() {
        TolvanePage.timer = 0;
        TolvanePage.channel.port2.postMessage(0);
      }, Math.ceil(leftMs));
    },
  },

  tolvane_page_sleep__deps: ['$TolvanePage'],
  tolvane_page_sleep: function(untilMs, wakeOnEvents) {
    return Asyncify.handleSleep(function(wake) {
      TolvanePage.sleep(untilMs, wakeOnEvents !== 0, wake);
    });
  },

  tolvane_page_put__deps: ['$TolvanePage'],
  tolvane_page_put: function(pixels, width, height, pitch, rects, count) {
    var canvas = Module['canvas'];
    if (!canvas) return;
    var page = TolvanePage;
    if (page.context === null || page.context.canvas !== canvas) {
      page.context = canvas.getContext('2d', {alpha: false});
      page.image = null;
    }
    if (page.image === null || page.image.width !== width || page.image.height !== height) {
      page.image = page.context.createImageData(width, height);
      page.words = new Uint32Array(page.image.data.buffer);
    }
    var words = page.words;
    var source = HEAPU32;
    var stride = pitch >> 2;
    var base = pixels >> 2;
    var list = [];
    for (var i = 0; i < count; ++i) {
      var at = (rects >> 2) + i * 4;
      var left = Math.max(0, HEAP32[at]), top = Math.max(0, HEAP32[at + 1]);
      var right = Math.min(width, HEAP32[at + 2]), bottom = Math.min(height, HEAP32[at + 3]);
      if (right <= left || bottom <= top) continue;
      for (var y = top; y < bottom; ++y) {
        var from = base + y * stride;
        var to = y * width;
        for (var x = left; x < right; ++x) {
          // 0x00RRGGBB in memory as B, G, R, X; the canvas takes R, G, B, A.
          var p = source[from + x];
          words[to + x] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
        }
      }
      page.context.putImageData(page.image, 0, 0, left, top, right - left, bottom - top);
      list.push([left, top, right, bottom]);
    }
    Module['tolvaneRects'] = list;
    page.count('tolvanePuts', list.length);
    page.count('tolvaneFrames', 1);
    if (Module['tolvaneFirstFrameMs'] === undefined) Module['tolvaneFirstFrameMs'] = performance.now();
  },

  // The page's own toggle where it has one (it knows the browser's
  // prefixed names), else the standard one.
  tolvane_page_toggle_fullscreen: function() {
    if (typeof Module['toggleFullscreen'] === 'function') {
      Module['toggleFullscreen']();
      return;
    }
    var page = document;
    if (page.fullscreenElement) {
      if (page.exitFullscreen) page.exitFullscreen().catch(function() {});
    } else if (page.documentElement.requestFullscreen) {
      page.documentElement.requestFullscreen().catch(function() {});
    }
  },
});
