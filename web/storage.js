// The player's files (save, preferences, profile, play-time record) live under the home folder, which
// is kept in the browser's IndexedDB: read back before the game starts, written back after every
// file the game wrote whole and when the page is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var home = '/home/web_user';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('stored-files');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('The stored files cannot be read back: ' + error);
    }
    removeRunDependency('stored-files');
  });
});

// One write-back at a time; a change while one runs asks for one more after it.
(function () {
  var writing = false;
  var again = false;
  Module.persistFiles = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) {
        console.error('The game\'s files cannot be stored: ' + error);
      }
      if (again) {
        again = false;
        Module.persistFiles();
      }
    });
  };
  var persistOnHide = function () {
    if (typeof FS !== 'undefined' && FS.syncfs) {
      Module.persistFiles();
    }
  };
  window.addEventListener('pagehide', persistOnHide);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      persistOnHide();
    }
  });
})();
