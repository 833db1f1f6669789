// Times a catalogue page in Debian's headless Chromium: how soon it can be searched, how soon
// each keystroke's first results are drawn for a rare word and a common one, how "*" over
// everything keeps the page responsive, and the tab's memory. Prints one JSON object.
//
//   node bench/catalogue_page_bench.mjs PAGE.html RARE_WORD COMMON_WORD
import fs from 'node:fs';
import { Launch_chromium, Missing_browser } from '../tests/browser/chromium.mjs';

const missing = Missing_browser();
if (missing) {
  console.error(`bench: the page's figures need ${missing}`);
  process.exit(77);
}
const [page_file, rare, common] = process.argv.slice(2);
const browser = await Launch_chromium();
const session = await browser.target().createCDPSession();

// The resident memory of the tab's renderer, in MiB.
async function Renderer_mib() {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  let kib = 0;
  for (const process of processInfo.filter(p => p.type === 'renderer')) {
    const status = fs.readFileSync(`/proc/${process.id}/status`, 'utf8');
    kib = Math.max(kib, Number(/VmRSS:\s+(\d+)/.exec(status)[1]));
  }
  return kib / 1024;
}

const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 900 });
const troubles = [];
page.on('pageerror', error => troubles.push(error.message));
page.on('console', message => { if (message.type() === 'error') troubles.push(message.text()); });
await page.goto('file://' + page_file, { timeout: 0 });
await page.waitForSelector('html[data-etat="pret"]', { timeout: 0 });
const figures = {};
figures.interactive_ms = await page.evaluate(() =>
  performance.getEntriesByName('catalogue-pret')[0].startTime);
figures.memory_after_load_mib = await Renderer_mib();

// Each keystroke's time from its keydown to the frame after the first results are drawn, and
// the longest task that blocked the page meanwhile.
await page.evaluate(() => {
  window.bench = { down: 0, latencies: [], longest: 0 };
  const grid = document.getElementById('grille');
  document.getElementById('recherche').addEventListener('keydown', event => {
    window.bench.down = event.timeStamp;
  }, true);
  new MutationObserver(() => {
    const down = window.bench.down;
    if (!down) return;
    window.bench.down = 0;
    requestAnimationFrame(() => setTimeout(() => {
      window.bench.latencies.push(performance.now() - down);
    }, 0));
  }).observe(grid, { attributes: true, attributeFilter: ['data-tranches'] });
  new PerformanceObserver(list => {
    for (const entry of list.getEntries()) {
      window.bench.longest = Math.max(window.bench.longest, entry.duration);
    }
  }).observe({ type: 'longtask' });
});

async function Type(word) {
  await page.evaluate(() => {
    const box = document.getElementById('recherche');
    box.value = '';
    box.dispatchEvent(new Event('input'));
    window.bench.latencies = [];
    window.bench.longest = 0;
  });
  await page.focus('#recherche');
  for (const key of word) {
    await page.keyboard.type(key);
    await new Promise(resolve => setTimeout(resolve, 120));
  }
  await page.waitForSelector('#grille[data-recherche="finie"]', { timeout: 0 });
  await new Promise(resolve => setTimeout(resolve, 50));
  return page.evaluate(() => ({
    worst_keystroke_ms: Math.max(...window.bench.latencies),
    keystrokes: window.bench.latencies.length,
    results: document.getElementById('etat').textContent,
    longest_task_ms: window.bench.longest,
  }));
}

figures.rare = await Type(rare);
figures.common = await Type(common);
const start = Date.now();
figures.everything = await Type('*');
figures.everything.whole_search_ms = Date.now() - start;
// Drawn as scrolled to: the middle and the end of a million results.
figures.everything.rows_in_dom = 0;
for (const share of [0.5, 1]) {
  const drawn = await page.evaluate(share => new Promise(resolve => {
    const grid = document.getElementById('grille');
    const before = performance.now();
    grid.scrollTop = share * (grid.scrollHeight - grid.clientHeight);
    requestAnimationFrame(() => requestAnimationFrame(() => resolve({
      ms: performance.now() - before,
      rows: document.querySelectorAll('#corps [role="row"]').length,
    })));
  }), share);
  figures.everything.rows_in_dom = Math.max(figures.everything.rows_in_dom, drawn.rows);
  figures.everything[`scroll_${share * 100}_ms`] = drawn.ms;
}
figures.memory_mib = await Renderer_mib();
figures.js_heap_mib = (await page.metrics()).JSHeapUsedSize / 1048576;
figures.troubles = troubles;
await browser.close();
console.log(JSON.stringify(figures));
