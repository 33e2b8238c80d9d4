// The transcript under the screen: each line VEXA took (a statement, or a name FILE asked for),
// with the error or notice the message line showed for it, as text of the page that can be
// selected and copied, each with a button that types it again. A pasted line that was refused
// is there too, with why. It is a log region: a screen reader hears each new line and message.
'use strict';

const vexaTranscript = (() => {
  // The oldest lines go once there are more: the page stays light in a long session.
  const kKeptLines = 500;

  // What the page adds itself (a refused pasted line), not yet in the page: [keys taken before
  // it, line, why]. VEXA's own lines come when it waits, each with the keys it had read.
  let refusals = [];

  function list() { return document.getElementById('transcript'); }

  function entry([, line, message], taken, type) {
    const item = document.createElement('li');
    const text = document.createElement('code');
    text.textContent = line;
    const said = document.createElement('span');
    said.className = 'said';
    said.textContent = message;
    item.append(text, ' ', said);
    if (taken) {
      item.classList.add('taken');
      const again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'again';
      again.setAttribute('aria-label', `type ${line} again`);
      again.addEventListener('click', () => type(line));
      item.append(' ', again);
    }
    return item;
  }

  // A pasted line that was not typed, and why, after the given number of keys taken.
  function refused(line, why, keysTaken) {
    refusals.push([keysTaken, line, why]);
  }

  // VEXA's lines since the last time (platform/web/transcript_lines.h), each as records of the
  // keys read, the line and its messages, with the page's refusals in between where they
  // stood; type: the page's typing of a line.
  function show(text, type) {
    const lines = text.split('\x1e').filter((record) => record !== '')
      .map((record) => record.split('\x1f'))
      .map(([keys, line, said]) => [Number(keys), line, said]);
    // Merged in order of the keys taken before each; only the newest kKeptLines become entries,
    // since a long paste can bring many thousands at once.
    const merged = [];
    let line = 0;
    let refusal = 0;
    while (line < lines.length || refusal < refusals.length) {
      const lineFirst = refusal === refusals.length ||
                        (line < lines.length && lines[line][0] <= refusals[refusal][0]);
      merged.push(lineFirst ? [lines[line++], true] : [refusals[refusal++], false]);
    }
    refusals = [];
    if (merged.length === 0) return;
    list().append(...merged.slice(-kKeptLines).map(([record, taken]) =>
      entry(record, taken, type)));
    while (list().children.length > kKeptLines) list().firstElementChild.remove();
  }

  // The transcript's lines, each a line and its message.
  function lines() {
    return [...list().children].map((item) => [item.querySelector('code').textContent,
                                                item.querySelector('.said').textContent]);
  }

  // The lines VEXA took, oldest first.
  function typed() {
    return [...list().querySelectorAll('li.taken code')].map((code) => code.textContent);
  }

  return { refused, show, lines, typed };
})();
