// Links that hold statements: a page opened at #run= and the lines (URL-encoded, a line feed
// between them) shows them and asks once before typing them, since they may SAVE over the
// stored files; then it passes the title pages and the summary itself and types the lines as a
// paste does. "Copy link" makes such a link of the transcript. The fragment stays in the
// browser: it is never sent to the server, and the page takes it out of its address once read.
'use strict';

const vexaLinks = (() => {
  const kPrefix = '#run=';

  // The statements of a fragment, or null for a fragment that holds none.
  function statements(fragment) {
    if (!fragment.startsWith(kPrefix)) return null;
    let text;
    try {
      text = decodeURIComponent(fragment.slice(kPrefix.length));
    } catch (e) {
      return null;
    }
    const lines = text.split(/\r\n|\r|\n/).filter((line) => line.trim() !== '');
    return lines.length > 0 ? lines : null;
  }

  // The link that types lines.
  function linkTo(lines) {
    const fragment = kPrefix + encodeURIComponent(lines.join('\n'));
    return `${location.origin}${location.pathname}${fragment}`;
  }

  // Asks whether to run the lines; run types them.
  function ask(lines, run) {
    const dialog = document.getElementById('link-dialog');
    const n = lines.length;
    document.getElementById('link-question').textContent =
      `Run ${n === 1 ? 'this statement' : `these ${n} statements`}?`;
    document.getElementById('link-lines').textContent = lines.join('\n');
    dialog.hidden = false;
    const answer = (yes) => {
      dialog.hidden = true;
      if (yes) run(lines);
      focusKeys();
    };
    document.getElementById('link-run').onclick = () => answer(true);
    document.getElementById('link-cancel').onclick = () => answer(false);
    document.getElementById('link-run').focus({ preventScroll: true });
  }

  // Reads the address's fragment, once at the start and whenever it changes.
  function read(run) {
    const lines = statements(location.hash);
    if (lines === null) return;
    history.replaceState(null, '', `${location.pathname}${location.search}`);
    ask(lines, run);
  }

  // Shows the link of the lines and puts it on the clipboard where the browser lets the page.
  function copy(lines) {
    const output = document.getElementById('link-output');
    const link = linkTo(lines);
    output.replaceChildren();
    const anchor = document.createElement('a');
    anchor.href = link;
    anchor.textContent = lines.length === 1 ? 'a link to 1 statement'
                                            : `a link to ${lines.length} statements`;
    output.append(anchor);
    if (navigator.clipboard) {
      navigator.clipboard.writeText(link).then(() => output.append(' (copied)'), () => {});
    }
  }

  function start(run, typedLines) {
    read(run);
    window.addEventListener('hashchange', () => read(run));
    document.getElementById('copy-link').addEventListener('click', () => copy(typedLines()));
  }

  return { statements, linkTo, start };
})();
