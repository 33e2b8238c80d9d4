// The transcript under the screen: each line VEXA took (a statement, or a name FILE asked for),
// with the error or notice the message line showed for it, as text of the page that can be
// selected and copied, each with a button that types it again. A pasted line that was refused
// is there too, with why. It is a log region: a screen reader hears each new line and message.
'use strict';

const vexaTranscript = (() => {
  // The oldest lines go once there are more: the page stays light in a long session.
  const kKeptLines = 500;
  let last = null;  // the entry of the line taken last, for its message

  function list() { return document.getElementById('transcript'); }

  function entry(line, message) {
    const item = document.createElement('li');
    const text = document.createElement('code');
    text.textContent = line;
    const said = document.createElement('span');
    said.className = 'said';
    said.textContent = message;
    item.append(text, ' ', said);
    list().append(item);
    while (list().children.length > kKeptLines) list().firstElementChild.remove();
    return item;
  }

  // A line VEXA took, with a button that types it again (type: the page's typing of a line).
  function taken(line, type) {
    last = entry(line, '');
    last.classList.add('taken');
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'again';
    again.setAttribute('aria-label', `type ${line} again`);
    again.addEventListener('click', () => type(line));
    last.append(' ', again);
  }

  // The message line's error or notice, for the line taken last.
  function message(text) {
    if (last === null) return;
    const said = last.querySelector('.said');
    said.textContent = said.textContent === '' ? text : `${said.textContent}; ${text}`;
  }

  // A pasted line that was not typed, and why.
  function refused(line, why) {
    entry(line, why);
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

  return { taken, message, refused, lines, typed };
})();
