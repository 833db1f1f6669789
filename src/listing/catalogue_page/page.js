(function () {
  'use strict';

  // ----- Reading the catalogue's blocks, once, at load -----

  const BASE64 = new Int8Array(128).fill(-1);
  'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/'
    .split('').forEach((c, i) => { BASE64[c.charCodeAt(0)] = i; });

  // The text of a block, which is then dropped from the page: its copy in the script is all
  // that is kept. The line end after the block's opening tag is left out.
  function blockText(id) {
    const element = document.getElementById('catalogue-' + id);
    const text = element.textContent;
    element.remove();
    return text.charCodeAt(0) === 10 ? text.slice(1) : text;
  }

  // A block of bytes written in base64, its line ends skipped.
  function blockBytes(id) {
    const text = blockText(id);
    const bytes = new Uint8Array(Math.ceil(text.length * 3 / 4));
    let count = 0, group = 0, bits = 0;
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      const value = c < 128 ? BASE64[c] : -1;
      if (value < 0) continue;
      group = ((group << 6) | value) & 0xffff;
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes[count++] = (group >> bits) & 0xff;
      }
    }
    return bytes.subarray(0, count);
  }

  // Every varint of a block of bytes, as exact numbers up to 2^53.
  function blockNumbers(id) {
    const bytes = blockBytes(id);
    const numbers = [];
    for (let at = 0; at < bytes.length;) {
      let byte = bytes[at++], value = byte & 127, scale = 128;
      while (byte >= 128) {
        byte = bytes[at++];
        value += (byte & 127) * scale;
        scale *= 128;
      }
      numbers.push(value);
    }
    return numbers;
  }

  // A block of texts, each ending in a line feed: one string, and where each text starts. A
  // control character, written as "\" and two digits, shows as "?", as in Sorvane's listings.
  function blockTexts(id, count) {
    let text = blockText(id);
    if (text.indexOf('\\') >= 0) {
      text = text.replace(/\\([0-9a-f]{2})/g, (whole, hex) => {
        const code = parseInt(hex, 16);
        return code < 0x20 || code === 0x7f ? '?' : String.fromCharCode(code);
      });
    }
    return { text, starts: textStarts(text, count) };
  }

  function textStarts(text, count) {
    const starts = new Uint32Array(count + 1);
    let at = 0;
    for (let i = 0; i < count; i++) {
      starts[i] = at;
      at = text.indexOf('\n', at) + 1;
    }
    starts[count] = at;
    return starts;
  }

  function textAt(texts, i) {
    return texts.text.slice(texts.starts[i], texts.starts[i + 1] - 1);
  }

  // Names as the search compares them: lower case, accents and ligatures folded, so that "ete"
  // finds "Été".
  function fold(text) {
    return text.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '')
      .replace(/œ/g, 'oe').replace(/æ/g, 'ae').replace(/ß/g, 'ss');
  }

  const description = JSON.parse(document.getElementById('catalogue-description').textContent);
  const folderCount = description.dossiers;
  const entryCount = description.entrees;
  const separator = description.separateur;

  // The folders: names, parents, where their entries start.
  const folderNames = blockTexts('dossiers-noms', folderCount);
  const parentOf = new Int32Array(folderCount);
  blockNumbers('dossiers-parents').forEach((step, f) => { parentOf[f] = step === 0 ? -1 : f - step; });
  const firstEntry = new Uint32Array(folderCount + 1);
  const folderOf = new Uint32Array(entryCount);
  blockNumbers('dossiers-entrees').forEach((count, f) => {
    firstEntry[f + 1] = firstEntry[f] + count;
    folderOf.fill(f, firstEntry[f], firstEntry[f + 1]);
  });
  const childStart = new Uint32Array(folderCount + 1);
  const children = new Uint32Array(folderCount);
  const roots = [];
  for (let f = 0; f < folderCount; f++) {
    if (parentOf[f] < 0) roots.push(f); else childStart[parentOf[f] + 1]++;
  }
  for (let f = 0; f < folderCount; f++) childStart[f + 1] += childStart[f];
  {
    const filled = childStart.slice(0, folderCount);
    for (let f = 0; f < folderCount; f++) if (parentOf[f] >= 0) children[filled[parentOf[f]]++] = f;
  }
  const failures = new Map(description.erreurs);

  // The entries: kind, then one array per column.
  const isFolder = new Uint8Array(entryCount);
  {
    let at = 0, folders = false;
    for (const run of blockNumbers('entrees-genres')) {
      if (folders) isFolder.fill(1, at, at + run);
      at += run;
      folders = !folders;
    }
  }
  const columns = description.colonnes.map(column => {
    const id = 'colonne-' + column.cle;
    const loaded = { key: column.cle, header: column.titre, type: column.type };
    if (column.type === 'texte') {
      loaded.texts = blockTexts(id, entryCount);
    } else if (column.type === 'date') {
      loaded.values = new Float64Array(entryCount);
      let seconds = 0;
      blockNumbers(id).forEach((zigzag, i) => {
        seconds += zigzag % 2 === 0 ? zigzag / 2 : -(zigzag + 1) / 2;
        loaded.values[i] = seconds;
      });
      loaded.offsets = new Int16Array(entryCount);
      const runs = blockNumbers(id + '-decalages');
      for (let r = 0, at = 0; r + 1 < runs.length; r += 2) {
        // A null offset: the run's entries have no date.
        const offset = column.decalages[runs[r + 1]];
        if (offset === null) loaded.values.fill(NaN, at, at + runs[r]);
        else loaded.offsets.fill(offset, at, at + runs[r]);
        at += runs[r];
      }
    } else {
      loaded.values = new Float64Array(entryCount);
      blockNumbers(id).forEach((value, i) => { loaded.values[i] = value === 0 ? NaN : value - 1; });
    }
    return loaded;
  });
  const nameColumn = columns[0];
  const names = nameColumn.texts;
  const columnByKey = key => columns.find(column => column.key === key);
  const sizeColumn = columnByKey('taille');
  const durationColumn = columnByKey('duree_ms');

  // Each folder's files and sizes, and those of everything below it.
  const filesIn = new Float64Array(folderCount);
  const filesBelow = new Float64Array(folderCount);
  const sizeBelow = new Float64Array(folderCount);
  const durationBelow = new Float64Array(folderCount);
  for (let f = 0; f < folderCount; f++) {
    for (let e = firstEntry[f]; e < firstEntry[f + 1]; e++) {
      if (isFolder[e]) continue;
      filesIn[f]++;
      const size = sizeColumn ? sizeColumn.values[e] : NaN;
      if (size === size) sizeBelow[f] += size;
      const duration = durationColumn ? durationColumn.values[e] : NaN;
      if (duration === duration) durationBelow[f] += duration;
    }
    filesBelow[f] = filesIn[f];
  }
  for (let f = folderCount - 1; f >= 0; f--) {
    const parent = parentOf[f];
    if (parent < 0) continue;
    filesBelow[parent] += filesBelow[f];
    sizeBelow[parent] += sizeBelow[f];
    durationBelow[parent] += durationBelow[f];
  }

  const paths = new Array(folderCount);
  function folderPath(f) {
    if (paths[f] === undefined) {
      const name = textAt(folderNames, f);
      paths[f] = parentOf[f] < 0 ? name : folderPath(parentOf[f]) + separator + name;
    }
    return paths[f];
  }

  // ----- Texts of values -----

  const whole = new Intl.NumberFormat('fr-FR');
  const oneDecimal = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });
  const pad = (n, digits) => String(n).padStart(digits, '0');

  function sizeText(bytes) {
    if (bytes < 1024) return whole.format(bytes) + ' o';
    const units = ['Ko', 'Mo', 'Go', 'To', 'Po', 'Eo'];
    let value = bytes / 1024, unit = 0;
    while (value >= 1024 && unit < units.length - 1) { value /= 1024; unit++; }
    return oneDecimal.format(value) + ' ' + units[unit];
  }

  function durationText(ms) {
    const seconds = Math.floor(ms / 1000);
    const h = Math.floor(seconds / 3600), m = Math.floor(seconds / 60) % 60, s = seconds % 60;
    return h > 0 ? h + ':' + pad(m, 2) + ':' + pad(s, 2) : m + ':' + pad(s, 2);
  }

  function longDurationText(ms) {
    const minutes = Math.floor(ms / 60000);
    return whole.format(Math.floor(minutes / 60)) + ' h ' + pad(minutes % 60, 2) + ' min';
  }

  // The date and time of local seconds (H. Hinnant's civil_from_days).
  function civil(seconds) {
    const days = Math.floor(seconds / 86400);
    let rest = seconds - days * 86400;
    const z = days + 719468;
    const era = Math.floor(z / 146097);
    const doe = z - era * 146097;
    const yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36524) -
                            Math.floor(doe / 146096)) / 365);
    const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
    const mp = Math.floor((5 * doy + 2) / 153);
    const day = doy - Math.floor((153 * mp + 2) / 5) + 1;
    const month = mp < 10 ? mp + 3 : mp - 9;
    const hour = Math.floor(rest / 3600);
    rest -= hour * 3600;
    return { year: yoe + era * 400 + (month <= 2 ? 1 : 0), month, day, hour,
             minute: Math.floor(rest / 60), second: rest % 60 };
  }

  function yearText(year) {
    const digits = pad(Math.abs(year), 4);
    return year < 0 ? '-' + digits : year > 9999 ? '+' + digits : digits;
  }

  function dateText(seconds) {
    const d = civil(seconds);
    return yearText(d.year) + '-' + pad(d.month, 2) + '-' + pad(d.day, 2) + ' ' +
      pad(d.hour, 2) + ':' + pad(d.minute, 2) + ':' + pad(d.second, 2);
  }

  // ISO 8601 with the offset from UTC, as the CSV listings write dates.
  function isoDate(seconds, offset) {
    const d = civil(seconds);
    const abs = Math.abs(offset);
    return yearText(d.year) + '-' + pad(d.month, 2) + '-' + pad(d.day, 2) + 'T' +
      pad(d.hour, 2) + ':' + pad(d.minute, 2) + ':' + pad(d.second, 2) +
      (offset < 0 ? '-' : '+') + pad(Math.floor(abs / 60), 2) + ':' + pad(abs % 60, 2);
  }

  function countText(n, one, many) {
    return whole.format(n) + ' ' + (n === 1 ? one : many);
  }

  // A cell's text and whether it holds a number, by the column's type.
  function cellText(column, e) {
    if (column.type === 'texte') return textAt(column.texts, e);
    const value = column.values[e];
    if (column.type === 'octets' && isFolder[e]) return 'dossier';
    if (value !== value) return '';
    if (column.type === 'octets') return sizeText(value);
    if (column.type === 'date') return dateText(value);
    if (column.type === 'duree') return durationText(value);
    return whole.format(value);
  }

  // ----- The page's parts -----

  const $ = id => document.getElementById(id);
  const tree = $('arbre'), grid = $('grille'), body = $('corps'), headerRow = $('entete');
  const searchBox = $('recherche'), status = $('etat'), title = $('titre-contenu');
  const backButton = $('retour'), exportButton = $('exporter');

  function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // ----- The folder tree -----

  const treeItems = new Map();
  let selectedFolder = -1;

  function folderSummary(f) {
    return countText(filesBelow[f], 'fichier', 'fichiers') + ', ' + sizeText(sizeBelow[f]);
  }

  function treeItem(f, level, position, siblings) {
    const item = element('li');
    item.setAttribute('role', 'treeitem');
    item.id = 'dossier-' + f;
    item.tabIndex = -1;
    item.dataset.dossier = f;
    item.setAttribute('aria-level', level);
    item.setAttribute('aria-posinset', position);
    item.setAttribute('aria-setsize', siblings);
    item.setAttribute('aria-selected', 'false');
    const line = element('div', 'noeud');
    const toggle = element('span', 'bascule', '');
    toggle.setAttribute('aria-hidden', 'true');
    if (childStart[f + 1] > childStart[f]) {
      item.setAttribute('aria-expanded', 'false');
      toggle.textContent = '▸';
    }
    const name = element('span', 'nom-dossier', textAt(folderNames, f));
    name.title = name.textContent;
    const count = element('span', 'compte', '(' + folderSummary(f) + ')');
    line.append(toggle, name, count);
    if (failures.has(f)) {
      line.append(element('span', 'illisible', 'illisible : ' + failures.get(f)));
    }
    item.append(line);
    treeItems.set(f, item);
    return item;
  }

  function setExpanded(item, expanded) {
    if (!item.hasAttribute('aria-expanded')) return;
    const f = Number(item.dataset.dossier);
    let group = item.querySelector(':scope > ul');
    if (expanded && !group) {
      group = element('ul');
      group.setAttribute('role', 'group');
      const level = Number(item.getAttribute('aria-level')) + 1;
      const count = childStart[f + 1] - childStart[f];
      for (let c = 0; c < count; c++) {
        group.append(treeItem(children[childStart[f] + c], level, c + 1, count));
      }
      item.append(group);
    }
    if (group) group.hidden = !expanded;
    item.setAttribute('aria-expanded', String(expanded));
    item.querySelector(':scope > .noeud > .bascule').textContent = expanded ? '▾' : '▸';
  }

  function focusTreeItem(item) {
    for (const other of tree.querySelectorAll('[tabindex="0"]')) other.tabIndex = -1;
    item.tabIndex = 0;
    item.focus();
  }

  function selectFolder(f, options) {
    const settings = options || {};
    // The folders above it are opened from the root down, each making its children's items.
    const chain = [];
    for (let up = parentOf[f]; up >= 0; up = parentOf[up]) chain.unshift(up);
    for (const up of chain) setExpanded(treeItems.get(up), true);
    const item = treeItems.get(f);
    const before = treeItems.get(selectedFolder);
    if (before) before.setAttribute('aria-selected', 'false');
    item.setAttribute('aria-selected', 'true');
    for (const other of tree.querySelectorAll('[tabindex="0"]')) other.tabIndex = -1;
    item.tabIndex = 0;
    if (settings.focus) item.focus(); else item.scrollIntoView({ block: 'nearest' });
    selectedFolder = f;
    showFolder(f, settings.entry);
  }

  function visibleItems() {
    return Array.from(tree.querySelectorAll('[role="treeitem"]')).filter(item => {
      for (let group = item.parentElement; group !== tree; group = group.parentElement.parentElement) {
        if (group.hidden) return false;
      }
      return true;
    });
  }

  tree.addEventListener('click', event => {
    const item = event.target.closest('[role="treeitem"]');
    if (!item) return;
    if (event.target.classList.contains('bascule')) {
      setExpanded(item, item.getAttribute('aria-expanded') !== 'true');
    }
    selectFolder(Number(item.dataset.dossier), { focus: true });
  });

  tree.addEventListener('keydown', event => {
    const item = event.target.closest('[role="treeitem"]');
    if (!item) return;
    const expanded = item.getAttribute('aria-expanded');
    const go = target => { if (target) selectFolder(Number(target.dataset.dossier), { focus: true }); };
    let items;
    switch (event.key) {
      case 'ArrowDown':
      case 'ArrowUp':
        items = visibleItems();
        go(items[items.indexOf(item) + (event.key === 'ArrowDown' ? 1 : -1)]);
        break;
      case 'ArrowRight':
        if (expanded === 'false') setExpanded(item, true);
        else if (expanded === 'true') go(item.querySelector(':scope > ul > li'));
        break;
      case 'ArrowLeft':
        if (expanded === 'true') setExpanded(item, false);
        else go(item.parentElement.closest('[role="treeitem"]'));
        break;
      case 'Home':
        go(visibleItems()[0]);
        break;
      case 'End':
        items = visibleItems();
        go(items[items.length - 1]);
        break;
      case 'Enter':
        grid.focus();
        break;
      default:
        return;
    }
    event.preventDefault();
  });

  // ----- The table: the selected folder's entries, or the search's results -----
  // Only the rows in sight are made; each row's place follows from its index.

  const Largest_height = 8000000;
  const view = { rows: new Uint32Array(0), count: 0, columns: [], active: -1, sortable: false };
  let rowHeight = 0;
  let printing = false;

  function gridColumns(results) {
    const shown = columns.map(column => ({ column, header: column.header,
      number: column.type !== 'texte' && column.type !== 'date', text: e => cellText(column, e) }));
    if (results) {
      shown.splice(1, 0, { header: 'Dossier', number: false, text: e => folderPath(folderOf[e]) });
    }
    return shown;
  }

  function setColumns(shown, sortable) {
    view.columns = shown;
    view.sortable = sortable;
    const widths = shown.map((c, i) => i === 0 || c.header === 'Dossier' ? 'minmax(0, 2fr)'
      : c.column && c.column.type === 'date' ? 'minmax(12.5em, 1fr)' : 'minmax(5.5em, 0.7fr)');
    grid.style.setProperty('--colonnes', widths.join(' '));
    // Narrow, the name has a line of its own, and the others share the next.
    // Each row is a grid of its own: the widths are fixed, so that the columns line up.
    const narrow = shown.slice(1).map((c, i) => i === 0 ? 'minmax(0, 1fr)'
      : c.column && c.column.type === 'date' ? '12.5em' : c.column && c.column.type === 'duree' ? '4.5em' : '6.5em');
    grid.style.setProperty('--colonnes-etroites', narrow.join(' '));
    grid.setAttribute('aria-colcount', shown.length);
    measureDue = true;
    headerRow.className = 'ligne';
    headerRow.replaceChildren(...shown.map((c, i) => {
      const cell = element('div', (c.number ? 'nombre' : '') + (i === 0 ? ' premiere' : ''));
      cell.setAttribute('role', 'columnheader');
      if (sortable) {
        const button = element('button', '', c.header);
        button.type = 'button';
        button.dataset.colonne = i;
        cell.append(button);
        cell.setAttribute('aria-sort', i === view.sortColumn ? view.sortOrder : 'none');
      } else {
        cell.textContent = c.header;
      }
      return cell;
    }));
  }

  function setRows(rows, count) {
    view.rows = rows;
    view.count = count;
    grid.setAttribute('aria-rowcount', count + 1);
    body.style.height = Math.min(count * rowHeight, Largest_height) + 'px';
    draw();
  }

  function bodyHeight() {
    return Math.min(view.count * rowHeight, Largest_height);
  }

  // The index of the first row in sight, for a body that may be shorter than its rows (a million
  // rows are laid over at most eight million pixels, the scroll bar standing for the share).
  function firstInSight() {
    const top = Math.max(0, grid.scrollTop);
    const full = view.count * rowHeight;
    if (full <= Largest_height) return top / rowHeight;
    const inSight = grid.clientHeight / rowHeight;
    const share = top / Math.max(1, Largest_height - grid.clientHeight);
    return Math.min(1, share) * Math.max(0, view.count - inSight);
  }

  function scrollToRow(index) {
    const inSight = Math.max(1, Math.floor((grid.clientHeight - headerRow.offsetHeight) / rowHeight) - 1);
    const first = firstInSight();
    if (index >= first && index < first + inSight) return;
    const wanted = index < first ? index : index - inSight + 1;
    const full = view.count * rowHeight;
    if (full <= Largest_height) {
      grid.scrollTop = wanted * rowHeight;
    } else {
      const share = wanted / Math.max(1, view.count - grid.clientHeight / rowHeight);
      grid.scrollTop = share * (Largest_height - grid.clientHeight);
    }
  }

  const rowPool = [];

  function rowElement(slot) {
    let row = rowPool[slot];
    if (!row) {
      row = element('div', 'ligne');
      row.setAttribute('role', 'row');
      rowPool[slot] = row;
    }
    return row;
  }

  // Fills a row in place: its cells are kept, so that a row under the pointer stays the same
  // element while the table is drawn again (a click must find the row it began on).
  function fillRow(row, index) {
    const e = view.rows[index];
    row.id = 'ligne-' + index;
    row.dataset.index = index;
    row.setAttribute('aria-rowindex', index + 2);
    row.setAttribute('aria-selected', String(index === view.active));
    row.classList.toggle('dossier-ligne', isFolder[e] === 1);
    while (row.children.length > view.columns.length) row.lastChild.remove();
    while (row.children.length < view.columns.length) {
      const cell = element('div');
      cell.setAttribute('role', 'gridcell');
      row.append(cell);
    }
    view.columns.forEach((c, i) => {
      const cell = row.children[i];
      const text = c.text(e);
      cell.className = (c.number ? 'nombre' : '') + (i === 0 ? ' premiere' : '');
      if (cell.textContent !== text) cell.textContent = text;
      let hint = i === 0 || c.header === 'Dossier' ? text : '';
      if (c.column === sizeColumn && !isFolder[e] && text !== '') {
        hint = whole.format(sizeColumn.values[e]) + ' octets';
      }
      if (hint) cell.title = hint; else cell.removeAttribute('title');
    });
  }

  const probe = element('div', 'ligne');
  probe.setAttribute('aria-hidden', 'true');
  probe.append(element('div', 'premiere', 'Mesure'), element('div', 'nombre', '0'));

  function measureRowHeight() {
    probe.style.top = '0px';
    probe.style.visibility = 'hidden';
    body.append(probe);
    const height = probe.getBoundingClientRect().height;
    probe.remove();
    return height > 0 ? height : 28;
  }

  // The rows' height is measured again when the page's size or zoom may have changed it.
  let measureDue = true;

  function draw() {
    if (printing) return;
    const height = measureDue ? measureRowHeight() : rowHeight;
    measureDue = false;
    if (Math.abs(height - rowHeight) > 0.5) {
      rowHeight = height;
      body.style.height = bodyHeight() + 'px';
    }
    const exact = firstInSight();
    const first = Math.max(0, Math.floor(exact) - 3);
    const last = Math.min(view.count, Math.ceil(exact + grid.clientHeight / rowHeight) + 3);
    const full = view.count * rowHeight;
    const origin = full <= Largest_height ? 0 : Math.max(0, grid.scrollTop) - exact * rowHeight;
    let slot = 0;
    for (let index = first; index < last; index++, slot++) {
      const row = rowElement(slot);
      fillRow(row, index);
      row.style.top = (origin + index * rowHeight) + 'px';
      if (row.parentNode !== body) body.append(row);
    }
    for (; slot < rowPool.length; slot++) {
      if (rowPool[slot].parentNode === body) rowPool[slot].remove();
    }
    const active = document.getElementById('ligne-' + view.active);
    if (active) grid.setAttribute('aria-activedescendant', active.id);
    else grid.removeAttribute('aria-activedescendant');
  }

  let drawPending = false;
  function drawSoon() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(() => { drawPending = false; draw(); });
  }
  grid.addEventListener('scroll', drawSoon);
  window.addEventListener('resize', () => {
    measureDue = true;
    drawSoon();
  });

  // Printing shows the table's first rows one after another rather than those in sight.
  const Printed_rows = 5000;
  window.addEventListener('beforeprint', () => {
    printing = true;
    const shown = [];
    for (let index = 0; index < Math.min(view.count, Printed_rows); index++) {
      const row = element('div', 'ligne');
      row.setAttribute('role', 'row');
      fillRow(row, index);
      shown.push(row);
    }
    body.replaceChildren(...shown);
  });
  window.addEventListener('afterprint', () => {
    printing = false;
    body.replaceChildren();
    draw();
  });

  function setActive(index) {
    if (view.count === 0) return;
    view.active = Math.max(0, Math.min(view.count - 1, index));
    scrollToRow(view.active);
    draw();
  }

  function openRow(index) {
    const e = view.rows[index];
    if (e === undefined) return;
    if (mode === 'recherche') {
      selectFolder(folderOf[e], { entry: e });
      grid.focus();
      return;
    }
    if (isFolder[e]) {
      const name = textAt(names, e);
      const f = folderOf[e];
      for (let c = childStart[f]; c < childStart[f + 1]; c++) {
        if (textAt(folderNames, children[c]) === name) {
          selectFolder(children[c]);
          grid.focus();
          return;
        }
      }
    }
  }

  grid.addEventListener('keydown', event => {
    if (event.target !== grid) return;
    const page = Math.max(1, Math.floor(grid.clientHeight / rowHeight) - 2);
    const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page };
    if (event.key in moves) setActive(Math.max(0, view.active) + moves[event.key]);
    else if (event.key === 'Home') setActive(0);
    else if (event.key === 'End') setActive(view.count - 1);
    else if (event.key === 'Enter') openRow(view.active);
    else return;
    event.preventDefault();
  });

  grid.addEventListener('focus', () => { if (view.active < 0 && view.count > 0) setActive(0); });

  body.addEventListener('click', event => {
    const row = event.target.closest('[role="row"]');
    if (!row) return;
    view.active = Number(row.dataset.index);
    draw();
    openRow(view.active);
  });

  headerRow.addEventListener('click', event => {
    const button = event.target.closest('button');
    if (!button || !view.sortable) return;
    sortFolder(Number(button.dataset.colonne));
  });

  // ----- The selected folder's entries, sortable by each column -----

  let mode = 'dossier';
  let folderRows = new Uint32Array(0);
  const collator = new Intl.Collator('fr', { numeric: true, sensitivity: 'base' });

  function showFolder(f, entry) {
    mode = 'dossier';
    const count = firstEntry[f + 1] - firstEntry[f];
    folderRows = new Uint32Array(count);
    for (let i = 0; i < count; i++) folderRows[i] = firstEntry[f] + i;
    view.sortColumn = 0;
    view.sortOrder = 'ascending';
    title.textContent = folderPath(f);
    const parts = [countText(filesIn[f], 'fichier', 'fichiers'),
      countText(childStart[f + 1] - childStart[f], 'sous-dossier', 'sous-dossiers'),
      'en tout ' + folderSummary(f)];
    if (durationColumn && durationBelow[f] > 0) parts.push('durée ' + longDurationText(durationBelow[f]));
    status.textContent = parts.join(' ; ') + (failures.has(f) ? ' — illisible : ' + failures.get(f) : '');
    backButton.hidden = searchBox.value.trim() === '';
    setColumns(gridColumns(false), true);
    view.active = entry === undefined ? -1 : entry - firstEntry[f];
    grid.scrollTop = 0;
    setRows(folderRows, count);
    if (view.active >= 0) setActive(view.active);
  }

  function sortFolder(index) {
    const order = view.sortColumn === index && view.sortOrder === 'ascending' ? 'descending' : 'ascending';
    const shown = view.columns[index];
    const rows = Array.from(folderRows).sort((a, b) => a - b);
    if (index !== 0) {
      const values = shown.column.values;
      const texts = shown.column.texts;
      rows.sort(texts ? (a, b) => collator.compare(textAt(texts, a), textAt(texts, b))
        : (a, b) => {
          const x = values[a], y = values[b];
          if (x !== x || y !== y) return (x !== x) - (y !== y);
          return x - y;
        });
    }
    if (order === 'descending') rows.reverse();
    folderRows = Uint32Array.from(rows);
    view.sortColumn = index;
    view.sortOrder = order;
    setColumns(view.columns, true);
    view.active = -1;
    setRows(folderRows, folderRows.length);
  }

  // ----- The search, as the user types, in slices of time so that the page never freezes -----

  const folded = (() => {
    const text = fold(names.text);
    return { text, starts: textStarts(text, entryCount) };
  })();

  function entryAt(position) {
    const starts = folded.starts;
    let low = 0, high = entryCount - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (starts[middle] <= position) low = middle; else high = middle - 1;
    }
    return low;
  }

  const escapeRegExp = text => text.replace(/[.+^${}()|[\]\\/]/g, '\\$&');
  const maskPattern = mask => escapeRegExp(mask).replace(/\*/g, '[^\\n]*').replace(/\?/g, '[^\\n]');

  // A mask matches whole names, as --masque does: "*" any run of characters, "?" one; a mask
  // ending in ".*" also matches the names without a dot, one ending in "." only those.
  function maskMatcher(mask) {
    if (/^\*+(\.\*)?$/.test(mask)) {
      return { every: true };
    }
    let pattern;
    if (mask.endsWith('.*')) {
      pattern = '^(?:' + maskPattern(mask) + '|(?=[^.\\n]*$)' + maskPattern(mask.slice(0, -2)) + ')$';
    } else if (mask.endsWith('.')) {
      pattern = '^(?=[^.\\n]*$)' + maskPattern(mask.replace(/\.+$/, '')) + '$';
    } else {
      pattern = '^' + maskPattern(mask) + '$';
    }
    return { expression: new RegExp(pattern, 'gmu') };
  }

  const Slice_ms = 12;
  const Chunk_names = 20000;
  let searchNumber = 0;
  let results = new Uint32Array(1024);
  let resultCount = 0;

  function addResult(e) {
    if (resultCount === results.length) {
      const larger = new Uint32Array(results.length * 2);
      larger.set(results);
      results = larger;
    }
    results[resultCount++] = e;
  }

  function search(query) {
    const number = ++searchNumber;
    const text = fold(query.trim());
    if (text === '') {
      grid.dataset.recherche = 'aucune';
      if (selectedFolder >= 0) showFolder(selectedFolder); else showNothing();
      return;
    }
    mode = 'recherche';
    results = new Uint32Array(1024);
    resultCount = 0;
    title.textContent = 'Résultats de la recherche';
    backButton.hidden = true;
    setColumns(gridColumns(true), false);
    view.active = -1;
    grid.scrollTop = 0;
    grid.dataset.recherche = 'en-cours';
    const isMask = /[*?]/.test(text);
    const matcher = isMask ? maskMatcher(text) : null;
    const words = isMask ? [] : text.split(/\s+/).sort((a, b) => b.length - a.length);
    let next = 0;  // the entry, or the folded text's position, where the search goes on
    let lastStatus = 0;
    const step = () => {
      if (number !== searchNumber) return;
      const deadline = performance.now() + Slice_ms;
      let finished = false;
      if (matcher && matcher.every) {
        while (next < entryCount && performance.now() < deadline) {
          const end = Math.min(entryCount, next + Chunk_names);
          for (; next < end; next++) addResult(next);
        }
        finished = next >= entryCount;
      } else if (matcher) {
        while (next < entryCount && performance.now() < deadline) {
          const end = Math.min(entryCount, next + Chunk_names);
          const base = folded.starts[next];
          const chunk = folded.text.slice(base, folded.starts[end]);
          const expression = matcher.expression;
          expression.lastIndex = 0;
          let found;
          while ((found = expression.exec(chunk)) !== null) {
            addResult(entryAt(base + found.index));
            if (found[0] === '') expression.lastIndex++;
          }
          next = end;
        }
        finished = next >= entryCount;
      } else {
        const all = folded.text, first = words[0], others = words.slice(1);
        let checked = 0;
        for (;;) {
          const at = all.indexOf(first, next);
          if (at < 0) { finished = true; break; }
          const e = entryAt(at);
          const start = folded.starts[e], end = folded.starts[e + 1] - 1;
          if (at + first.length <= end) {
            const name = others.length ? all.slice(start, end) : '';
            if (others.every(word => name.includes(word))) addResult(e);
          }
          next = end + 1;
          if ((++checked & 127) === 0 && performance.now() > deadline) break;
        }
      }
      view.count = resultCount;
      setRows(results, resultCount);
      // The search's first results are drawn: a mark that the benchmark times keystrokes by.
      if (grid.dataset.tranches !== String(number)) grid.dataset.tranches = number;
      const now = performance.now();
      if (finished || now - lastStatus > 400) {
        lastStatus = now;
        status.textContent = countText(resultCount, 'résultat', 'résultats') +
          (finished ? '' : ' (recherche en cours…)');
      }
      if (finished) grid.dataset.recherche = 'finie';
      else setTimeout(step, 0);
    };
    step();
  }

  function showNothing() {
    mode = 'dossier';
    title.textContent = 'Contenu';
    status.textContent = '';
    setColumns(gridColumns(false), false);
    setRows(new Uint32Array(0), 0);
  }

  searchBox.addEventListener('input', () => search(searchBox.value));
  searchBox.addEventListener('keydown', event => {
    if (event.key === 'ArrowDown' || event.key === 'Enter') {
      if (view.count > 0) {
        grid.focus();
        setActive(0);
      }
      event.preventDefault();
    }
  });
  backButton.addEventListener('click', () => search(searchBox.value));

  document.addEventListener('keydown', event => {
    const inField = event.target instanceof HTMLInputElement;
    if ((event.key === 'f' || event.key === 'F') && (event.ctrlKey || event.metaKey) && !event.altKey ||
        event.key === '/' && !inField && !event.ctrlKey && !event.metaKey && !event.altKey) {
      searchBox.focus();
      searchBox.select();
      event.preventDefault();
    }
  });

  // ----- The CSV export: the same columns and rules as sorvane-liste --csv -----

  // Every text quoted, so that a spreadsheet splitting on "," or Tab keeps the columns; one
  // that begins like a formula, spaces before it counted for nothing, is kept a text by a quote.
  function csvField(text) {
    const field = (/^ *[=+\-@]/.test(text) ? "'" + text : text)
      .replace(/[\u0000-\u001f\u007f-\u009f]/g, '?');
    return '"' + field.replace(/"/g, '""') + '"';
  }

  const Csv_columns = ['dossier', 'nom', 'type', 'taille', 'date', 'duree_ms'];

  function csvParts() {
    const extra = columns.filter(column => !Csv_columns.includes(column.key));
    const keys = Csv_columns.concat(extra.map(column => column.key));
    const parts = ['\ufeff' + keys.join(';') + '\r\n'];
    const cellOf = (key, e) => {
      const column = columnByKey(key);
      if (!column) return '';
      if (column.type === 'texte') return csvField(textAt(column.texts, e));
      const value = column.values[e];
      if (value !== value || key === 'taille' && isFolder[e]) return '';
      return column.type === 'date' ? isoDate(value, column.offsets[e]) : String(value);
    };
    let lines = [];
    for (let f = 0; f < folderCount; f++) {
      const folder = csvField(folderPath(f)) + ';';
      for (let e = firstEntry[f]; e < firstEntry[f + 1]; e++) {
        let line = folder + csvField(textAt(names, e)) + (isFolder[e] ? ';dossier;' : ';fichier;') +
          cellOf('taille', e) + ';' + cellOf('date', e) + ';' + cellOf('duree_ms', e);
        for (const column of extra) line += ';' + cellOf(column.key, e);
        lines.push(line);
        if (lines.length === 10000) {
          parts.push(lines.join('\r\n') + '\r\n');
          lines = [];
        }
      }
    }
    if (lines.length) parts.push(lines.join('\r\n') + '\r\n');
    return parts;
  }

  exportButton.addEventListener('click', () => {
    const url = URL.createObjectURL(new Blob(csvParts(), { type: 'text/csv;charset=utf-8' }));
    const link = element('a');
    link.href = url;
    link.download = 'catalogue.csv';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  });

  // ----- Start -----

  {
    let files = 0, size = 0, duration = 0;
    for (const root of roots) {
      files += filesBelow[root];
      size += sizeBelow[root];
      duration += durationBelow[root];
    }
    const parts = [countText(files, 'fichier', 'fichiers'), countText(folderCount, 'dossier', 'dossiers'),
      sizeText(size)];
    if (durationColumn) parts.push('durée totale ' + longDurationText(duration));
    $('resume').textContent = parts.join(', ') +
      (roots.length > 1 ? ' ; ' + countText(roots.length, 'racine', 'racines') : '');
    const made = description.cree;
    $('cree').textContent = 'Catalogue créé par Sorvane le ' + made.slice(0, -6).replace('T', ' à ') +
      ' (UTC' + made.slice(-6) + '), masque « ' + description.masque + ' »' +
      (failures.size ? ' ; ' + countText(failures.size, 'dossier illisible', 'dossiers illisibles') : '');
  }
  roots.forEach((root, i) => tree.append(treeItem(root, 1, i + 1, roots.length)));
  rowHeight = measureRowHeight();
  if (roots.length > 0) {
    if (roots.length === 1) setExpanded(treeItems.get(roots[0]), true);
    selectFolder(roots[0]);
  } else {
    showNothing();
  }
  searchBox.disabled = false;
  exportButton.disabled = false;
  grid.dataset.recherche = 'aucune';
  document.documentElement.dataset.etat = 'pret';
  performance.mark('catalogue-pret');
})();
