// A pad for the page's checks, put in before the page loads: navigator.getGamepads (which the
// game's SDL polls every frame) returns one standard-mapping pad once window.testPad.connect() was
// called, and that call also fires the window's "gamepadconnected" as a real pad's first press does.
// testPad.button(INDEX, DOWN) and testPad.axis(INDEX, VALUE) set its state, by the standard layout's
// numbers (0 the bottom face button, 9 Start, 12-15 the d-pad; axes 0 and 1 the left stick).
window.testPad = (() => {
  const released = () => ({ pressed: false, touched: false, value: 0 });
  const pad = {
    id: 'Test Pad (STANDARD GAMEPAD)', index: 0, connected: false, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, released),
  };
  navigator.getGamepads = () => (pad.connected ? [pad] : []);
  // SDL reads a pad again only when its timestamp changed.
  const changed = () => { pad.timestamp = performance.now(); };
  return {
    connect() {
      pad.connected = true;
      changed();
      const event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', { value: pad });
      window.dispatchEvent(event);
    },
    button(index, down) {
      pad.buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 };
      changed();
    },
    axis(index, value) {
      pad.axes[index] = value;
      changed();
    },
  };
})();
