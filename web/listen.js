// Listen: each panel's values as a sound, so that a student hears the shape of a signal and of
// its transform. The part is one period, scaled to its own extremes (-1 to 1), repeated for one
// second at 220 Hz, through a gain of 0.25 at its peak. The values are those the program drew,
// handed over with the panel's line (platform/web/spoken_text.h).
'use strict';

const vexaListen = (() => {
  const kFrequency = 220;
  const kSeconds = 1;
  const kPeakGain = 0.25;
  const kPanels = ['A', 'B', 'C'];
  const panels = [null, null, null];  // each [line, values] once plotted
  let context = null;

  // The values scaled to -1 to 1 between their own extremes; non-finite ones are silence.
  function scaled(values) {
    const finite = values.filter(Number.isFinite);
    const low = Math.min(...finite);
    const high = Math.max(...finite);
    return values.map((v) => {
      if (!Number.isFinite(v) || high === low) return 0;
      return 2 * (v - low) / (high - low) - 1;
    });
  }

  // The sound of values at a sample rate: one period of the values every 1/220 s.
  function samples(values, rate) {
    const shape = scaled(values);
    const out = new Float32Array(Math.round(rate * kSeconds));
    for (let n = 0; n < out.length; ++n) {
      const phase = (n * kFrequency / rate) % 1;
      out[n] = shape[Math.min(shape.length - 1, Math.floor(phase * shape.length))];
    }
    return out;
  }

  // The graph that plays values on an audio context: a buffer source through the gain.
  function connect(audioContext, values) {
    const buffer = audioContext.createBuffer(1, Math.round(audioContext.sampleRate * kSeconds),
                                             audioContext.sampleRate);
    buffer.copyToChannel(samples(values, audioContext.sampleRate), 0);
    const source = audioContext.createBufferSource();
    source.buffer = buffer;
    const gain = audioContext.createGain();
    gain.gain.value = kPeakGain;
    source.connect(gain).connect(audioContext.destination);
    return source;
  }

  // A panel's values and line, as the program handed them over.
  function panel(index, line, values) { panels[index] = [line, Array.from(values)]; }

  function play(index, say) {
    if (panels[index] === null) {
      say(`${kPanels[index]}: nothing plotted yet`);
      return;
    }
    const [line, values] = panels[index];
    say(`Playing ${line}`);
    try {
      context = context || new AudioContext();
      connect(context, values).start();
    } catch (e) {
      say(`No sound here: ${e}`);
    }
  }

  // The first samples of a panel's sound, rendered offline (for a check of what is played).
  function render(index, rate, count) {
    const offline = new OfflineAudioContext(1, Math.round(rate * kSeconds), rate);
    connect(offline, panels[index][1]).start();
    return offline.startRendering().then((rendered) => Array.from(
      rendered.getChannelData(0).subarray(0, count)));
  }

  function start(say) {
    kPanels.forEach((name, index) => {
      document.getElementById(`listen-${name.toLowerCase()}`)
        .addEventListener('click', () => play(index, say));
    });
  }

  return { panel, render, start };
})();
