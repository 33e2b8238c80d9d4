// The page's settings, which stand in for CONFIG in the browser: the screen class, and whether
// a printer and a plotter are there; and the page's own: whether it passes the title pages at
// each start. They are kept in the browser's localStorage and become the
// ASSIGN.SYS the program reads when it starts, so a change takes effect at the next start.
'use strict';

const vexaSettings = (() => {
  const kStorageKey = 'vexa-settings';
  const kDefaults = { screen: '90', printer: true, plotter: true, passStart: false };
  // The screen drivers of the two classes: the Hercules-like 720 x 348 and the CGA-like
  // 640 x 200 screen.
  const kScreenDrivers = { 90: 'IBMHERP3.SYS', 80: 'IBMBLMP3.SYS' };
  // ASSIGN.SYS lies in the configuration folder, out of the working directory and its list.
  const kConfigHome = '/home/web_user/.config';

  function load() {
    try {
      const kept = JSON.parse(localStorage.getItem(kStorageKey));
      const settings = { ...kDefaults, ...kept };
      if (!(settings.screen in kScreenDrivers)) settings.screen = kDefaults.screen;
      return settings;
    } catch (e) {
      return { ...kDefaults };
    }
  }

  function save(settings) {
    try {
      localStorage.setItem(kStorageKey, JSON.stringify(settings));
    } catch (e) {
      // No storage for the page: the settings last until it is closed.
    }
  }

  // The lines of ASSIGN.SYS, in the order CONFIG writes them: printer, plotter, screen.
  function assignSys(settings) {
    const lines = [];
    if (settings.printer) lines.push('21 DD3EPSNL.SYS');
    if (settings.plotter) lines.push('11 IBMHP743.SYS');
    lines.push(`01 ${kScreenDrivers[settings.screen]}`);
    lines.push(':EOA');
    return lines.join('\r\n');
  }

  // Puts the ASSIGN.SYS of the kept settings where the program looks for it.
  function writeAssignSys(module) {
    module.ENV.XDG_CONFIG_HOME = kConfigHome;
    module.FS.mkdirTree(`${kConfigHome}/vexa`);
    module.FS.writeFile(`${kConfigHome}/vexa/ASSIGN.SYS`, assignSys(load()));
  }

  function chosen() {
    return {
      screen: document.getElementById('screen-class').value,
      printer: document.getElementById('printer').checked,
      plotter: document.getElementById('plotter').checked,
      passStart: document.getElementById('pass-start').checked,
    };
  }

  // Shows the kept settings on the form and keeps each change.
  function start() {
    const settings = load();
    document.getElementById('screen-class').value = settings.screen;
    document.getElementById('printer').checked = settings.printer;
    document.getElementById('plotter').checked = settings.plotter;
    document.getElementById('pass-start').checked = settings.passStart;
    document.getElementById('settings').addEventListener('change', () => save(chosen()));
  }

  // Whether the page passes the title pages and the summary at every start.
  function passStart() { return load().passStart === true; }

  return { assignSys, writeAssignSys, start, passStart };
})();
