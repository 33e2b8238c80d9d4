// The working directory of VEXA in the browser: a folder kept in the browser's IndexedDB, loaded
// when the program first waits for a key (it takes that key once the folder is loaded) and
// written back whenever the program waits for a key and a file has changed (SAVE, PRINT and
// PLOT write theirs within one statement; an upload at once). The page lists its files for
// download, offers each new hard copy as soon as it is stored, and takes uploads for FILE and
// RESTORE.
// One tab at a time owns the folder (a Web Lock): another tab waits for it, or takes it over,
// and the tab it was taken from ends its VEXA and writes nothing more, so that two tabs never
// write the store over each other's files. A file the program writes is stored before its
// statement goes on (vexaStoreRename, vexaStoreNew, vexaStoreNewName); when the browser refuses
// it, the folder is put back as it was and the program is told its write failed.
'use strict';

const vexaFiles = (() => {
  const kDirectory = '/home/vexa';
  // RESTORE reads these names exactly, in lower case; every other name FILE finds in any case.
  const kArrayFiles = ['a.dat', 'b.dat', 'c.dat', 'ia.dat', 'ib.dat', 'ic.dat'];
  // The program's own files come from the page (its settings, its data), never from uploads.
  const kRefused = ['assign.sys', 'vexa.dat'];
  const kLockName = 'vexa-working-directory';
  // What FILE's prompt can take: a line of at most 40 printable ASCII characters.
  const kTypeableName = /^[ -~]{1,40}$/;

  let fs = null;
  let stored = null;  // the listing last written to the store (null: not loaded yet)
  let loading = false;
  let markLoaded = null;
  // Settled once the stored files are in the folder (or could not be read).
  const loaded = new Promise((resolve) => { markLoaded = resolve; });
  let storing = false;
  let shownSignature = null;  // the listing the list shows
  // The hard copies of the last statement that wrote any, offered on a line of their own; a key
  // read since then starts another statement.
  let offered = [];
  let keysAtOffer = -1;
  // The keys the program has read so far (set by the page).
  let keysRead = () => 0;
  // Whether this tab owns the folder; once taken over by another tab it writes nothing more.
  let owner = !navigator.locks;
  let takenOver = false;
  // Runs when another tab takes the folder over (set by the page).
  let onTakenOver = () => {};

  // Each regular file of the folder by name, with its size and time: a change to any shows.
  function listing() {
    const files = new Map();
    for (const name of fs.readdir(kDirectory)) {
      const stat = fs.stat(`${kDirectory}/${name}`);
      if (fs.isFile(stat.mode)) files.set(name, `${stat.size}:${stat.mtime.getTime()}`);
    }
    return files;
  }

  function signature(files) { return JSON.stringify([...files].sort()); }

  function mount(module) {
    fs = module.FS;
    fs.mkdirTree(kDirectory);
    endOnAbort(fs.filesystems.IDBFS);
    fs.mount(fs.filesystems.IDBFS, {}, kDirectory);
  }

  // Reads the stored files into the folder, once this tab owns it. The program starts without
  // them: nothing reads the folder before the first key, which the page hands over only once
  // they are in (loaded). The store is opened when the program first waits for a key, so that
  // its opening takes nothing from the program's start.
  function load() {
    if (loading) return;
    loading = true;
    if (owner) readStore(); else claim();
  }

  function readStore() {
    fs.syncfs(true, (error) => {
      if (error) report(`The stored files could not be read: ${error}`);
      const files = listing();
      stored = signature(files);
      show(files);
      performance.mark('vexa-files-loaded');
      markLoaded();
    });
  }

  // Held for as long as the page lives (a lock is released when its tab goes).
  function own() {
    owner = true;
    document.getElementById('other-tab').hidden = true;
    readStore();
    return new Promise(() => {});
  }

  // Asks for the lock with options; a lock granted and later taken by another tab ends this one.
  function requestLock(options, whenRefused) {
    let granted = false;
    navigator.locks.request(kLockName, options, (lock) => {
      if (lock === null) return whenRefused();
      granted = true;
      return own();
    }).catch(() => {
      if (granted) lose();
    });
  }

  // Takes the lock if it is free; else waits for it (it comes when the other tab closes or
  // reloads) and, unless it comes at once (as on a reload of this tab, whose page before lets
  // it go a moment later), offers to take it over.
  function claim() {
    const kOfferAfterMs = 500;
    const waiting = new AbortController();
    requestLock({ ifAvailable: true }, () => {
      document.getElementById('take-over').addEventListener('click', () => {
        waiting.abort();
        requestLock({ steal: true });
      }, { once: true });
      requestLock({ signal: waiting.signal });
      setTimeout(() => {
        if (!owner && !takenOver) document.getElementById('other-tab').hidden = false;
      }, kOfferAfterMs);
    });
  }

  function lose() {
    owner = false;
    takenOver = true;
    onTakenOver();
  }

  // Asks the browser, once, to keep the store even when it runs short of space: when the first
  // file is written, since a store without files has nothing to lose.
  function askToPersist() {
    const kAsked = 'vexa-persist-asked';
    try {
      if (localStorage.getItem(kAsked) !== null) return;
      localStorage.setItem(kAsked, '1');
    } catch (e) {
      return;
    }
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(() => {});
    }
  }

  // IDBFS waits for ever when the browser aborts the store's transaction, which is how a full
  // quota is reported: each of its reconciles (a load, a store, the runtime's fsync) also ends on
  // the transaction's abort, with its error.
  function endOnAbort(idbfs) {
    const reconcile = idbfs.reconcile;
    idbfs.reconcile = (src, dst, callback) => {
      let called = false;
      const once = (error) => {
        if (!called) callback(error);
        called = true;
      };
      const db = src.type === 'remote' ? src.db : dst.db;
      const transaction = db.transaction;
      db.transaction = (...args) => {
        const made = transaction.apply(db, args);
        made.addEventListener('abort', () => once(made.error || new Error('the store aborted')));
        return made;
      };
      try {
        reconcile(src, dst, once);
      } finally {
        delete db.transaction;
      }
    };
  }

  function syncToStore(callback) { fs.syncfs(false, callback); }

  // Writes the folder back to the store if it changed since the last time; one write at a time,
  // and a change made during one is written by the next.
  function store() {
    if (fs === null || stored === null || storing || !owner) return;
    const files = listing();
    const now = signature(files);
    if (now !== shownSignature) show(files);
    if (now === stored) return;
    askToPersist();
    storing = true;
    syncToStore((error) => {
      storing = false;
      if (error) {
        report(`The files could not be stored: ${error}`);
      } else {
        stored = now;
        store();
      }
    });
  }

  // Resolves once no write to the store is under way.
  function idle() {
    return new Promise((resolve) => {
      const wait = () => { if (storing) setTimeout(wait, 5); else resolve(); };
      wait();
    });
  }

  // Writes the folder to the store now: null, or the browser's error.
  async function storeNow() {
    await idle();
    if (!owner) return new Error('VEXA is open in another tab');
    askToPersist();
    storing = true;
    const error = await new Promise((resolve) => syncToStore(resolve));
    storing = false;
    if (error === null) stored = signature(listing());
    return error;
  }

  function path(name) { return name.startsWith('/') ? name : `${kDirectory}/${name}`; }

  // A file's bytes, mode and time, to put back after a refused write.
  function keep(name) {
    if (!fs.analyzePath(path(name)).exists) return null;
    const stat = fs.stat(path(name));
    return { data: fs.readFile(path(name)), mode: stat.mode, time: stat.mtime.getTime() };
  }

  function putBack(name, kept) {
    if (kept === null) {
      fs.unlink(path(name));
      return;
    }
    fs.writeFile(path(name), kept.data);
    fs.chmod(path(name), kept.mode & 0o777);
    // The time it had, which the store has too: the store sees no change.
    fs.utime(path(name), kept.time, kept.time);
  }

  function refused(name, error) {
    report(`The browser did not store ${name.toUpperCase()}: VEXA reported the write as failed `
           + `(${error}).`);
    return 1;
  }

  // The program's rename of a new version into place, kept in the store: 0, or 1 when the
  // browser refused it and the folder is as before (the new version gone).
  async function storeRename(from, to) {
    const kept = keep(to);
    fs.rename(path(from), path(to));
    const error = await storeNow();
    if (error === null) {
      show(listing());
      return 0;
    }
    putBack(to, kept);
    return refused(to, error);
  }

  // A new file the program has closed, kept in the store: 0, or 1 when the browser refused it
  // and it is gone.
  async function storeNew(name) {
    const error = await storeNow();
    if (error === null) {
      offer(name);
      show(listing());
      return 0;
    }
    putBack(name, null);
    return refused(name, error);
  }

  // A hard copy the program wrote to a temporary taking its own new name, kept in the store and
  // offered: 0, or 1 when the browser refused it and it is gone.
  async function storeNewName(from, to) {
    fs.rename(path(from), path(to));
    return storeNew(to);
  }

  // Whether everything in the folder is in the store.
  function inStore() {
    return fs !== null && stored !== null && !storing && signature(listing()) === stored;
  }

  // Runs action once the folder is in the store, or after two seconds if the store fails.
  function afterStoring(action) {
    const deadline = Date.now() + 2000;
    store();
    const wait = () => {
      if (fs === null || inStore() || Date.now() > deadline) action(); else setTimeout(wait, 20);
    };
    wait();
  }

  function report(text) { document.getElementById('file-message').textContent = text; }

  function download(name) {
    const url = URL.createObjectURL(new Blob([fs.readFile(`${kDirectory}/${name}`)]));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The keys go back to the screen after a button of the list or the upload took the focus.
  function refocus() { focusKeys(); }

  function remove(name) {
    if (!owner) return;
    fs.unlink(`${kDirectory}/${name}`);
    store();
    refocus();
  }

  function fileLink(name) {
    const link = document.createElement('a');
    link.href = '#';
    link.textContent = name;
    link.dataset.file = name;
    link.addEventListener('click', (event) => {
      event.preventDefault();
      download(name);
    });
    return link;
  }

  // Lists the files.
  function show(files) {
    const list = document.getElementById('file-list');
    list.replaceChildren();
    for (const name of [...files.keys()].sort()) {
      const item = document.createElement('li');
      const removal = document.createElement('button');
      removal.textContent = 'remove';
      removal.setAttribute('aria-label', `remove ${name}`);
      removal.addEventListener('click', () => remove(name));
      item.append(fileLink(name), ' ', removal);
      if (!kTypeableName.test(name)) {
        item.append(' (FILE cannot open it: a name typed at its prompt is at most 40 printable '
                    + 'ASCII characters)');
      }
      list.append(item);
    }
    shownSignature = signature(files);
  }

  // Offers a hard copy the program has written and the store holds, with the others of its
  // statement.
  function offer(name) {
    if (keysRead() !== keysAtOffer) offered = [];
    keysAtOffer = keysRead();
    offered.push(name);
    const copies = document.getElementById('hard-copies');
    copies.replaceChildren('Hard copy written: ');
    for (const copy of offered) copies.append(fileLink(copy), ' ');
  }

  // The name an uploaded file is kept under: its base name (a drop or a script can give a path),
  // the six array files in the lower case RESTORE reads, every other name as it came. Or, for a
  // name not kept, why.
  function uploadName(given) {
    const name = given.split(/[/\\]/).pop();
    if (name === '' || name === '.' || name === '..') {
      return { why: `"${given}" is not a file name` };
    }
    const lower = name.toLowerCase();
    if (kRefused.includes(lower)) return { why: `${name}: the page supplies it` };
    return { name: kArrayFiles.includes(lower) ? lower : name };
  }

  // Each file in turn, stored before the next; a file that is refused or does not fit is
  // reported and left out, and the rest go on.
  async function upload(fileList) {
    // Loading the store replaces what the folder holds: an upload waits for it.
    await loaded;
    const notes = [];
    for (const file of fileList) {
      const { name, why } = uploadName(file.name);
      if (why !== undefined) {
        notes.push(`Not uploaded: ${why}.`);
        continue;
      }
      try {
        const kept = keep(name);
        fs.writeFile(path(name), new Uint8Array(await file.arrayBuffer()));
        fs.chmod(path(name), 0o644);
        const error = await storeNow();
        if (error !== null) {
          putBack(name, kept);
          notes.push(`Not uploaded: ${name} does not fit in the browser's storage (${error}).`);
        }
      } catch (error) {
        notes.push(`Not uploaded: ${name} (${error}).`);
      }
    }
    report(notes.join(' '));
    store();
    show(listing());
  }

  function start(countKeysRead) {
    keysRead = countKeysRead;
    const chooser = document.getElementById('upload-files');
    document.getElementById('upload').addEventListener('click', () => chooser.click());
    chooser.addEventListener('change', () => {
      upload([...chooser.files]).finally(() => {
        chooser.value = '';
        refocus();
      });
    });
  }

  return {
    directory: kDirectory, loaded, mount, load, store, inStore, afterStoring, upload, start,
    storeRename, storeNew, storeNewName,
    owns: () => owner,
    takenOver: () => takenOver,
    whenTakenOver: (action) => { onTakenOver = action; },
  };
})();
