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
    // the event's dispatch is over.
    noticed: function() {
      if (TolvanePage.wake !== null && TolvanePage.onEvents) TolvanePage.channel.port2.postMessage(1);
    },

    listen: function() {
      if (TolvanePage.listening) return;
      TolvanePage.listening = true;
      TolvanePage.channel = new MessageChannel();
      TolvanePage.channel.port1.onmessage = function(message) {
        TolvanePage.end(message.data === 1);
      };
      // Everything SDL's canvas driver turns into events.
      var names = ['keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'mousemove', 'mouseenter',
                   'mouseleave', 'mouseout', 'mouseover', 'wheel', 'touchstart', 'touchend', 'touchmove',
                   'touchcancel', 'focus', 'blur', 'resize', 'fullscreenchange', 'visibilitychange'];
      names.forEach(function(name) {
        window.addEventListener(name, TolvanePage.noticed, true);
      });
      document.addEventListener('visibilitychange', TolvanePage.noticed, true);
      document.addEventListener('fullscreenchange', TolvanePage.noticed, true);
    },

    sleep: function(untilMs, wakeOnEvents, wake) {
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

  tolvane_page_toggle_fullscreen: function() {
    var page = document;
    if (page.fullscreenElement) {
      if (page.exitFullscreen) page.exitFullscreen().catch(function() {});
    } else if (page.documentElement.requestFullscreen) {
      page.documentElement.requestFullscreen().catch(function() {});
    }
  },
});
