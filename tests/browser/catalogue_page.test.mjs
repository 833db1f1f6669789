// The catalogue page in a real browser: its tree, its search, its sort, its CSV export, its
// accessibility, and hostile names that must stay names.
//
//   node catalogue_page.test.mjs SORVANE_LISTE
//
// Ends with status 77 (skipped) where no Chromium or no puppeteer-core is installed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { createRequire } from 'node:module';
import { Launch_chromium, Missing_browser, Watched_page } from './chromium.mjs';

const missing = Missing_browser();
if (missing) {
  console.log(`SKIPPED: the catalogue page's browser tests need ${missing}`);
  process.exit(77);
}
const program = process.argv[2];
const require = createRequire(import.meta.url);

// A WAV file of `ms` milliseconds of silence, 8 kHz, 8 bits, mono.
function wav(ms) {
  const samples = ms * 8;
  const bytes = Buffer.alloc(44 + samples, 0x80);
  bytes.write('RIFF', 0);
  bytes.writeUInt32LE(36 + samples, 4);
  bytes.write('WAVEfmt ', 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(1, 22);
  bytes.writeUInt32LE(8000, 24);
  bytes.writeUInt32LE(8000, 28);
  bytes.writeUInt16LE(1, 32);
  bytes.writeUInt16LE(8, 34);
  bytes.write('data', 36);
  bytes.writeUInt32LE(samples, 40);
  return bytes;
}

const Hostile_names = ['<img src=x onerror=alert(1)>.mp3', '<script>alert(2)<script>.txt',
  '"&<>\'.txt', '=1+2.txt', 'a;b "c".txt', '<!--<script>x.txt'];

// The collection: music with playing times and accents, hostile names, a name that is not
// UTF-8, and a folder of many files.
function Make_collection(root) {
  const file = (relative, bytes) => {
    fs.mkdirSync(path.dirname(path.join(root, relative)), { recursive: true });
    fs.writeFileSync(path.join(root, relative), bytes);
  };
  file('Musique/Jazz/01 So What.wav', wav(2000));
  file('Musique/Jazz/02 Été indien.wav', wav(1500));
  file('Musique/Jazz/pochette.jpg', Buffer.alloc(100, 1));
  file('Musique/Chanson/Été.txt', 'ete');
  file('Musique/Chanson/Noël à Paris.flac', Buffer.alloc(10, 2));
  for (const name of Hostile_names) file(path.join('Hostile', name), name);
  fs.mkdirSync(path.join(root, 'Octets'));
  fs.writeFileSync(Buffer.concat([Buffer.from(path.join(root, 'Octets') + '/bad'),
    Buffer.from([0xff]), Buffer.from('.txt')]), 'x');
  for (let i = 1; i <= 300; i++) file(`Beaucoup/piste ${String(i).padStart(3, '0')}.flac`, Buffer.alloc(i));
  fs.mkdirSync(path.join(root, 'Vide'));
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sorvane-catalogue-test-'));
const collection = path.join(work, 'Collection');
const page_file = path.join(work, 'catalogue.html');
let browser;

before(async () => {
  Make_collection(collection);
  execFileSync(program, ['--catalogue', '--sortie', page_file, collection]);
  browser = await Launch_chromium();
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function Open_catalogue(viewport) {
  const watched = await Watched_page(browser);
  await watched.page.setViewport(viewport || { width: 1280, height: 800 });
  await watched.page.goto('file://' + page_file);
  await watched.page.waitForSelector('html[data-etat="pret"]');
  return watched;
}

// The texts of the table's rows in sight, cell by cell.
function Rows(page) {
  return page.$$eval('#corps [role="row"]', rows =>
    rows.map(row => Array.from(row.children, cell => cell.textContent)));
}

async function Search(page, text) {
  await page.click('#recherche', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  if (text) await page.type('#recherche', text);
  await page.waitForSelector('#grille[data-recherche="finie"]');
}

function No_troubles(troubles) {
  assert.deepEqual(troubles, []);
}

describe('the catalogue page', () => {
  it('shows its totals, its tree and the first root, every name as text', async () => {
    const { page, troubles } = await Open_catalogue();
    const summary = await page.$eval('#resume', element => element.textContent);
    assert.match(summary, /^312 fichiers, 8 dossiers, /);
    assert.match(summary, /durée totale 0 h 00 min/);
    const tree = await page.$$eval('#arbre [role="treeitem"] > .noeud > .nom-dossier',
      names => names.map(name => name.textContent));
    assert.deepEqual(tree, [collection, 'Beaucoup', 'Hostile', 'Musique', 'Octets', 'Vide']);
    await page.click('#dossier-2 .noeud');
    const names = (await Rows(page)).map(row => row[0]);
    assert.deepEqual(names.slice().sort(), Hostile_names.slice().sort());
    No_troubles(troubles);
    await page.close();
  });

  it('is browsed with the keyboard: the tree, then the table', async () => {
    const { page, troubles } = await Open_catalogue();
    await page.focus('#dossier-0');
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown']) await page.keyboard.press(key);
    assert.equal(await page.$eval('#titre-contenu', t => t.textContent), collection + '/Musique');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.$eval('#titre-contenu', t => t.textContent), collection + '/Musique/Chanson');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-level')), '3');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'grille');
    await page.keyboard.press('ArrowDown');
    const active = await page.$eval('#grille', grid =>
      document.getElementById(grid.getAttribute('aria-activedescendant')).textContent);
    assert.match(active, /^02 Été indien\.wav/);
    await page.keyboard.press('/');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'recherche');
    No_troubles(troubles);
    await page.close();
  });

  it('finds names as they are typed: words without accents, masks, everything', async () => {
    const { page, troubles } = await Open_catalogue();
    const cases = [
      { query: 'ete', names: ['Été.txt', '02 Été indien.wav'] },
      { query: 'ÉTÉ indien', names: ['02 Été indien.wav'] },
      { query: 'noel paris', names: ['Noël à Paris.flac'] },
      { query: '*.wav', names: ['01 So What.wav', '02 Été indien.wav'] },
      { query: 'bad', names: ['bad\uFFFD.txt'] },
      { query: '<script>', names: ['<!--<script>x.txt', '<script>alert(2)<script>.txt'] },
      { query: 'piste 29?.flac', count: 10 },
      { query: 'nothing like this', names: [] },
    ];
    for (const { query, names, count } of cases) {
      await Search(page, query);
      const rows = await Rows(page);
      if (names) assert.deepEqual(rows.map(row => row[0]), names, query);
      const expected = names ? names.length : count;
      assert.equal(await page.$eval('#etat', e => e.textContent),
        expected === 1 ? '1 résultat' : `${expected} résultats`, query);
    }
    // Each result shows its folder's whole path.
    await Search(page, 'ete');
    assert.deepEqual((await Rows(page)).map(row => row[1]),
      [collection + '/Musique/Chanson', collection + '/Musique/Jazz']);
    // Everything: the count is whole, but only the rows in sight are made.
    await Search(page, '*');
    assert.equal(await page.$eval('#etat', e => e.textContent), '319 résultats');
    assert.ok((await Rows(page)).length < 60);
    await page.$eval('#grille', grid => { grid.scrollTop = grid.scrollHeight; });
    await page.waitForFunction(() => document.querySelector('#corps [aria-rowindex="320"]'));
    No_troubles(troubles);
    await page.close();
  });

  it('opens a result\'s folder in the tree at a click', async () => {
    const { page, troubles } = await Open_catalogue();
    await Search(page, 'pochette');
    await page.click('#corps [role="row"]');
    assert.equal(await page.$eval('#titre-contenu', t => t.textContent), collection + '/Musique/Jazz');
    assert.equal(await page.$eval('[role="treeitem"][aria-selected="true"] > .noeud > .nom-dossier',
      name => name.textContent), 'Jazz');
    const selected = await page.$eval('#corps [aria-selected="true"]', row => row.firstChild.textContent);
    assert.equal(selected, 'pochette.jpg');
    No_troubles(troubles);
    await page.close();
  });

  it('sorts the folder\'s table by each column', async () => {
    const { page, troubles } = await Open_catalogue();
    await page.click('#dossier-1 .noeud');
    const sizes = async () => (await Rows(page)).slice(0, 3).map(row => row[0]);
    assert.deepEqual(await sizes(), ['piste 001.flac', 'piste 002.flac', 'piste 003.flac']);
    const header = label => page.$$eval('#entete button', (buttons, wanted) =>
      buttons.findIndex(button => button.textContent === wanted), label);
    const click = async label => page.click(`#entete button[data-colonne="${await header(label)}"]`);
    await click('Taille');
    assert.deepEqual(await sizes(), ['piste 001.flac', 'piste 002.flac', 'piste 003.flac']);
    await click('Taille');
    assert.deepEqual(await sizes(), ['piste 300.flac', 'piste 299.flac', 'piste 298.flac']);
    assert.equal(await page.$eval('#entete [aria-sort="descending"]', c => c.textContent), 'Taille');
    await click('Nom');
    assert.deepEqual(await sizes(), ['piste 001.flac', 'piste 002.flac', 'piste 003.flac']);
    await click('Nom');
    assert.deepEqual(await sizes(), ['piste 300.flac', 'piste 299.flac', 'piste 298.flac']);
    No_troubles(troubles);
    await page.close();
  });

  it('exports the same CSV as sorvane-liste --csv, byte for byte', async () => {
    const { page, troubles } = await Open_catalogue();
    const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const done = new Promise(resolve => session.on('Browser.downloadProgress', event => {
      if (event.state === 'completed') resolve();
    }));
    await page.click('#exporter');
    await done;
    const exported = fs.readFileSync(path.join(downloads, 'catalogue.csv'));
    const listed = execFileSync(program,
      ['--csv', '--recursif', '--taille', '--date', '--duree', '--sortie', '-', collection]);
    assert.match(listed.toString(), /So What\.wav";fichier;16044;[^;]+;2000\r\n/);
    assert.equal(exported.toString('latin1'), listed.toString('latin1'));
    No_troubles(troubles);
    await page.close();
  });

  it('has no WCAG 2.1 AA violation that axe-core finds, in the folder and the search views', async () => {
    const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    for (const viewport of [{ width: 1280, height: 800 }, { width: 420, height: 700 }]) {
      const { page, troubles } = await Open_catalogue(viewport);
      await page.evaluate(axe);
      const check = async view => {
        const result = await page.evaluate(() => window.axe.run(document,
          { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }));
        const found = result.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target).join(' ')}`);
        assert.deepEqual(found, [], `${view} at ${viewport.width} px`);
      };
      await check('the folder');
      await Search(page, 'ete');
      await check('the search');
      No_troubles(troubles);
      await page.close();
    }
  });
});
