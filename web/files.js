// The working directory of VEXA in the browser: a folder kept in the browser's IndexedDB, loaded
// when the program first waits for a key (it takes that key once the folder is loaded) and
// written back whenever the program waits for a key and a file has changed (SAVE, PRINT and
// PLOT write theirs within one statement; an upload at once). The page lists its files for
// download, offers each new hard copy as soon as it is written, and takes uploads for FILE and
// RESTORE.
'use strict';

const vexaFiles = (() => {
  const kDirectory = '/home/vexa';
  // RESTORE reads these names exactly, in lower case; every other name FILE finds in any case.
  const kArrayFiles = ['a.dat', 'b.dat', 'c.dat', 'ia.dat', 'ib.dat', 'ic.dat'];
  // The program's own files come from the page (its settings, its data), never from uploads.
  const kRefused = ['assign.sys', 'vexa.dat'];
  const kHardCopy = /^vexa-(print|plot)-\d{3,}\./;

  let fs = null;
  let stored = null;  // the listing last written to the store (null: not loaded yet)
  let loading = false;
  let markLoaded = null;
  // Settled once the stored files are in the folder (or could not be read).
  const loaded = new Promise((resolve) => { markLoaded = resolve; });
  let storing = false;
  let shown = new Map();  // name to signature, as the list shows them
  let shownSignature = null;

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
    fs.mount(fs.filesystems.IDBFS, {}, kDirectory);
  }

  // Reads the stored files into the folder, once. The program starts without them: nothing
  // reads the folder before the first key, which the page hands over only once they are in
  // (loaded). The store is opened when the program first waits for a key, so that its opening
  // takes nothing from the program's start.
  function load() {
    if (loading) return;
    loading = true;
    fs.syncfs(true, (error) => {
      if (error) report(`The stored files could not be read: ${error}`);
      const files = listing();
      stored = signature(files);
      show(files, false);
      performance.mark('vexa-files-loaded');
      markLoaded();
    });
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

  // Writes the folder back to the store if it changed since the last time; one write at a time,
  // and a change made during one is written by the next.
  function store() {
    if (fs === null || stored === null || storing) return;
    const files = listing();
    const now = signature(files);
    if (now !== shownSignature) show(files, true);
    if (now === stored) return;
    askToPersist();
    storing = true;
    fs.syncfs(false, (error) => {
      storing = false;
      if (error) {
        report(`The files could not be stored: ${error}`);
      } else {
        stored = now;
        store();
      }
    });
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

  // Lists the files; with offer, the hard copies new or changed since the last listing are
  // offered on their own line too.
  function show(files, offer) {
    const list = document.getElementById('file-list');
    list.replaceChildren();
    for (const name of [...files.keys()].sort()) {
      const item = document.createElement('li');
      const removal = document.createElement('button');
      removal.textContent = 'remove';
      removal.addEventListener('click', () => remove(name));
      item.append(fileLink(name), ' ', removal);
      list.append(item);
    }
    const fresh = [...files].filter(([name, sig]) => kHardCopy.test(name) &&
                                                      shown.get(name) !== sig);
    if (offer && fresh.length > 0) {
      const copies = document.getElementById('hard-copies');
      copies.replaceChildren('Hard copy written: ');
      for (const [name] of fresh) copies.append(fileLink(name), ' ');
    }
    shown = files;
    shownSignature = signature(files);
  }

  // The name an uploaded file is kept under: the six array files in the lower case RESTORE
  // reads, every other name as it came; null for a name the page keeps for itself.
  function uploadName(name) {
    const lower = name.toLowerCase();
    if (kRefused.includes(lower)) return null;
    return kArrayFiles.includes(lower) ? lower : name;
  }

  async function upload(fileList) {
    // Loading the store replaces what the folder holds: an upload waits for it.
    await loaded;
    const refused = [];
    for (const file of fileList) {
      const name = uploadName(file.name);
      if (name === null) {
        refused.push(file.name);
        continue;
      }
      const path = `${kDirectory}/${name}`;
      fs.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      fs.chmod(path, 0o644);
    }
    report(refused.length > 0 ? `Not uploaded (the page supplies it): ${refused.join(', ')}` : '');
    store();
  }

  function start() {
    const chooser = document.getElementById('upload-files');
    document.getElementById('upload').addEventListener('click', () => chooser.click());
    chooser.addEventListener('change', () => {
      upload([...chooser.files]).finally(() => {
        chooser.value = '';
        refocus();
      });
    });
  }

  return { directory: kDirectory, loaded, mount, load, store, inStore, afterStoring, upload, start };
})();
