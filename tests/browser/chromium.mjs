// Debian's Chromium, started headless for the catalogue page's tests and benchmark: nothing is
// downloaded, no connection is made, and each start has a profile of its own.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

export const Chromium_path = process.env.SORVANE_CHROMIUM || '/usr/bin/chromium';

// Why the browser cannot be driven here, or null when it can.
export function Missing_browser() {
  if (!fs.existsSync(Chromium_path)) {
    return `no Chromium at ${Chromium_path} (Debian's chromium package, or SORVANE_CHROMIUM)`;
  }
  try {
    require.resolve('puppeteer-core');
  } catch {
    return 'no puppeteer-core: run "npm ci" in tests/browser (scripts/test.sh does)';
  }
  return null;
}

export async function Launch_chromium() {
  const { default: puppeteer } = await import('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sorvane-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: Chromium_path,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page whose dialogs, uncaught errors and console errors are kept, so that a test fails on
// the first of them: a name that ran as a script would show itself there.
export async function Watched_page(browser) {
  const page = await browser.newPage();
  const troubles = [];
  page.on('dialog', dialog => {
    troubles.push(`dialog: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });
  page.on('pageerror', error => troubles.push(`page error: ${error.message}`));
  page.on('console', message => {
    if (message.type() === 'error') troubles.push(`console error: ${message.text()}`);
  });
  return { page, troubles };
}
