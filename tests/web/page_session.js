// The web page in headless Chromium: a session through title, form, transit list and every menu
// item (the three wheels, printing, the report file, the screens, starting over, the command
// shell, the end), F12 and the page's title; the atlas's table and F2 in the entry form; then a person
// saved, the page reloaded and the person still in the list; Ctrl-Break ends the program.
//   node page_session.js SITE CHROMIUM MIRADONE WORK DATE ASPECTS [K...]
// SITE holds the built page, MIRADONE is the native program; WORK/run the sample data,
// WORK/export the native `miradone export` of person 1 on DATE, whose transit list shows ASPECTS
// windows on that day, and WORK/native/second.txt the report that the native program writes next
// in the same session. Persons K are compared with WORK/export-K and native sessions.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Browser, serve, readPng } = require('./browser');

const [site, chromium, miradone, work, date, aspectsText, ...othersText] = process.argv.slice(2);
const aspects = Number(aspectsText);
// Further persons by number, each with its export in WORK/export-K.
const others = othersText.map(Number);

function fail(message) {
  throw new Error(message);
}
function expectText(text, wanted, what) {
  if (!text.includes(wanted)) fail(`${what}: '${wanted}' not on the screen:\n${text}`);
}

function comparePictures(shown, file, what) {
  const expected = readPng(file);
  if (shown.width !== expected.width || shown.height !== expected.height)
    fail(`${what}: the canvas is ${shown.width} x ${shown.height}, ${file} ${expected.width} x ${expected.height}`);
  let differ = 0, first = -1;
  for (let i = 0; i < shown.rgb.length; ++i) {
    if (shown.rgb[i] !== expected.rgb[i]) {
      if (first < 0) first = i;
      ++differ;
    }
  }
  if (differ > 0) {
    const x = first % shown.width, y = Math.floor(first / shown.width);
    fail(`${what}: ${differ} pixels differ from ${file}, the first at (${x}, ${y}): ` +
         `${shown.rgb[first].toString(16)} instead of ${expected.rgb[first].toString(16)}`);
  }
}

async function waitForFile(file, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  while (!fs.existsSync(file)) {
    if (Date.now() > deadline) fail(`no download ${path.basename(file)} (downloads: ${fs.readdirSync(path.dirname(file)).join(', ')})`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The PNG averaged over the areas of a smaller picture's pixels, each pixel's rectangle
// integrated in both directions at once.
function areaAverage(picture, width, height) {
  const sx = picture.width / width, sy = picture.height / height, rgb = new Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      const sum = [0, 0, 0];
      for (let v = Math.floor(y0); v < Math.ceil(y1); ++v) {
        const h = Math.min(y1, v + 1) - Math.max(y0, v);
        for (let u = Math.floor(x0); u < Math.ceil(x1); ++u) {
          const w = (Math.min(x1, u + 1) - Math.max(x0, u)) * h, c = picture.rgb[v * picture.width + u];
          sum[0] += (c >> 16) * w; sum[1] += ((c >> 8) & 255) * w; sum[2] += (c & 255) * w;
        }
      }
      const area = sx * sy;
      rgb[y * width + x] = sum.map((s) => Math.round(s / area));
    }
  }
  return rgb;
}

// The rows of a text screen that differ from those of the screen before, trimmed, blank ones left out.
function changedRows(before, now) {
  const old = before.split('\n');
  return now.split('\n').filter((row, i) => row !== old[i] && row.trim() !== '').map((row) => row.trim()).join('\n');
}

// Whether `part` is `whole` with some entries left out, in the same order.
function isSubsequence(part, whole) {
  let k = 0;
  for (const entry of part) {
    while (k < whole.length && whole[k] !== entry) ++k;
    if (k === whole.length) return false;
    ++k;
  }
  return true;
}

const SIGN_NAMES = ['Aries', 'Taurus', 'Gemini', 'Cancer', 'Leo', 'Virgo', 'Libra', 'Scorpio', 'Sagittarius', 'Capricorn',
                    'Aquarius', 'Pisces'];

async function checkAccessibility(browser, what) {
  const { violations } = await browser.evaluate(`axe.run(document, { resultTypes: ['violations'] })`);
  if (violations.length)
    fail(`${what}: axe-core finds ${violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`).join('; ')}`);
}

let stage = 'the start';

async function main() {
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  let server = await serve(site);
  const browser = await Browser.start(chromium, path.join(work, 'profile'));
  try {
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await browser.navigate(server.url + 'index.html');
    // The keyboard as in the window: the codes of platform/keys.h.
    const CHARACTER = 0x200000;
    const keyCases = [
      [{ key: 'Enter' }, 13], [{ key: 'Escape' }, 27], [{ key: 'Backspace' }, 8], [{ key: 'Tab' }, 9],
      [{ key: 'ArrowUp' }, 0x100], [{ key: 'ArrowDown' }, 0x101], [{ key: 'ArrowLeft' }, 0x102],
      [{ key: 'ArrowRight' }, 0x103], [{ key: 'Home' }, 0x104], [{ key: 'End' }, 0x105],
      [{ key: 'PageUp' }, 0x106], [{ key: 'PageDown' }, 0x107], [{ key: 'Insert' }, 0x108],
      [{ key: 'Delete' }, 0x109], [{ key: 'F1' }, 0x110], [{ key: 'F2' }, 0x111], [{ key: 'F10' }, 0x119],
      [{ key: 'F12' }, 0x11B], [{ key: 'Pause', ctrlKey: true }, 0x1FF], [{ key: 'c', ctrlKey: true }, 0x1FF],
      [{ key: 'Cancel', ctrlKey: true }, 0x1FF], [{ key: 'PrintScreen' }, -2],
      [{ key: 'a' }, CHARACTER | 0x61], [{ key: 'Z', shiftKey: true }, CHARACTER | 0x5A], [{ key: ' ' }, CHARACTER | 0x20],
      [{ key: '\u00e9' }, CHARACTER | 0xE9], [{ key: '@', ctrlKey: true, altKey: true }, CHARACTER | 0x40],
      [{ key: 'a', ctrlKey: true }, null], [{ key: 'Shift', shiftKey: true }, null], [{ key: 'Dead' }, null],
      [{ key: 'F13' }, null], [{ key: 'c', metaKey: true }, null],
    ];
    const codes = await browser.evaluate(`${JSON.stringify(keyCases.map((c) => c[0]))}
      .map((init) => MiradoneWeb.keyCode(new KeyboardEvent('keydown', init)))`);
    keyCases.forEach(([init, expected], i) => {
      if (codes[i] !== expected) fail(`the key ${JSON.stringify(init)} gives ${codes[i]}, not ${expected}`);
    });

    const start = ' ' + date + '\n\n';  // title, date of interest, review menu
    const skipList = 'x'.repeat(aspects);

    // The text screens at the waits of the session, for comparing with the native program's.
    const pageScreens = [];
    let recordScreens = true;
    const settle = browser.settle.bind(browser);
    browser.settle = async (...args) => {
      const r = await settle(...args);
      if (recordScreens && (await browser.evaluate(`document.getElementById('screen').getAttribute('aria-label')`)).startsWith("Miradone's text screen"))
        pageScreens.push(await browser.screenText());
      return r;
    };
    // The screen's text is in the page but not read out at each change; only the changed rows are.
    const live = await browser.evaluate(`[document.getElementById('screen-text').closest('[aria-live]') === null,
                                           document.getElementById('screen-changes').getAttribute('aria-live')]`);
    if (!live[0] || live[1] !== 'polite') fail(`the screen's text regions: ${JSON.stringify(live)}`);

    // Title, form and transit list to the menu.
    await browser.type(start);
    await browser.settle();
    expectText(await browser.screenText(), "Hit 'M' for more dates", 'transit list');
    await browser.type(skipList);
    await browser.settle();
    expectText(await browser.screenText(), "QUENTHAL'S MIRADONE MENU", 'menu');
    await browser.evaluate(await fs.promises.readFile(process.env.AXE, 'utf8'));
    await checkAccessibility(browser, 'the menu');

    // The page's downloads of the person's charts are the native export's files.
    await browser.evaluate(`document.getElementById('save-json').click()`);
    await browser.evaluate(`document.getElementById('save-svg').click()`);
    for (const f of ['chart.json', 'natal.svg', 'transit.svg', 'dual.svg']) {
      await waitForFile(path.join(downloads, f));
      const got = fs.readFileSync(path.join(downloads, f)), want = fs.readFileSync(path.join(work, 'export', f));
      // The page's libm may give a double one unit in the last place away from glibc's: chart.json
      // is compared by value, each number to 1e-12 of itself; everything else byte for byte.
      if (f === 'chart.json') {
        const same = (a, b, at) => {
          if (typeof a === 'number' && typeof b === 'number') {
            if (Math.abs(a - b) > 1e-12 * Math.max(1, Math.abs(b))) fail(`chart.json: ${at} is ${a}, natively ${b}`);
          } else if (a && b && typeof a === 'object' && typeof b === 'object') {
            const ka = Object.keys(a), kb = Object.keys(b);
            if (ka.join() !== kb.join()) fail(`chart.json: the members of ${at} are ${ka}, natively ${kb}`);
            for (const k of ka) same(a[k], b[k], `${at}.${k}`);
          } else if (a !== b) fail(`chart.json: ${at} is ${JSON.stringify(a)}, natively ${JSON.stringify(b)}`);
        };
        same(JSON.parse(got), JSON.parse(want), 'chart');
      } else if (!got.equals(want)) {
        let at = 0;
        while (at < got.length && got[at] === want[at]) ++at;
        fail(`the downloaded ${f} differs from the native export's at byte ${at}: ` +
             `'${got.toString('utf8', Math.max(0, at - 60), at + 60)}' instead of '${want.toString('utf8', Math.max(0, at - 60), at + 60)}'`);
      }
    }
    const chart = JSON.parse(fs.readFileSync(path.join(work, 'export', 'chart.json'), 'utf8'));
    // The transit calendar of a span picked in the page: the native command's files (the
    // calendar's DTSTAMP, the time it was made, aside).
    for (const format of ['ics', 'csv']) {
      await browser.evaluate(`(() => {
        document.getElementById('calendar-from').value = ${JSON.stringify(process.env.CAL_FROM)};
        document.getElementById('calendar-to').value = ${JSON.stringify(process.env.CAL_TO)};
        document.getElementById('calendar-outer').checked = true;
        document.getElementById('calendar-format').value = '${format}';
        document.getElementById('calendar').requestSubmit();
      })()`);
      const file = path.join(downloads, `transits.${format}`);
      await waitForFile(file);
      const unstamped = (f) => fs.readFileSync(f, 'utf8').replace(/^DTSTAMP:.*\r\n/gm, '');
      if (unstamped(file) !== unstamped(path.join(work, 'export', `transits.${format}`)))
        fail(`the page's transits.${format} differs from the native command's`);
    }

    // The three wheels are the native export's pictures, pixel for pixel.
    const wheels = [['0', 'natal'], ['1', 'transit'], ['2', 'dual']];
    for (const [item, name] of wheels) {
      await browser.type(item);
      await browser.settle();
      comparePictures(await browser.canvasPixels(), path.join(work, 'export', name + '.png'), `the ${name} wheel`);
      if (name === 'natal') {
        // The wheel in words: every body's sign, degrees, minutes and house as chart.json has them.
        const words = await browser.screenText();
        const label = await browser.evaluate(`document.getElementById('screen').getAttribute('aria-label')`);
        if (!label.startsWith('Chart wheel of ELENA VARGAS')) fail(`the natal wheel's text alternative: ${label}`);
        for (const b of chart.natal.bodies) {
          const said = `${b.name} ${b.degree} degrees ${b.minute} minutes ${SIGN_NAMES[b.sign_number - 1]}` +
                       (b.retrograde ? ' retrograde' : '') + (b.house ? `, house ${b.house};` : ';');
          expectText(words, said, 'the natal wheel in words');
        }
        // The page's button saves the screen: a PNG made by the browser, the same picture.
        await browser.evaluate(`document.getElementById('save-screen').click()`);
        const saved = path.join(downloads, 'miradone-screen-01.png');
        await waitForFile(saved);
        comparePictures(readPng(saved), path.join(work, 'export', 'natal.png'), 'the saved screen');
      }
      if (name === 'transit') {
        // F12 saves the screen as the button does, and the title names the file; the program
        // does not take the key.
        await browser.type('{F12}');
        await browser.settle();
        const saved = path.join(downloads, 'miradone-screen-02.png');
        await waitForFile(saved);
        comparePictures(readPng(saved), path.join(work, 'export', 'transit.png'), 'the screen saved by F12');
        const title = await browser.evaluate('document.title');
        if (title !== 'Miradone - screen saved as miradone-screen-02.png') fail(`the title after F12 is '${title}'`);
        comparePictures(await browser.canvasPixels(), path.join(work, 'export', 'transit.png'), 'the transit wheel after F12');
      }
      await browser.type('x');
      await browser.settle();
    }

    // Item 4: the report file is offered for download and is the native report byte for byte.
    await browser.type('4report.txt\n');
    await browser.settle();
    expectText(await browser.screenText(), "QUENTHAL'S MIRADONE MENU", 'menu after the report');
    const reportTitle = await browser.evaluate('document.title');
    if (reportTitle !== 'Miradone - Downloaded report.txt')
      fail(`the title after the report is '${reportTitle}'`);
    const report = path.join(downloads, 'report.txt');
    await waitForFile(report);
    if (!fs.readFileSync(report).equals(fs.readFileSync(path.join(work, 'export', 'report.txt'))))
      fail('the downloaded report differs from the native report');

    recordScreens = false;
    // Item 3: the browser's print dialog gets the report (a second one in the session, as the
    // native program prints it after item 4), as text with plain line ends.
    await browser.type('3');
    await browser.settle();
    const printed = await browser.evaluate(`document.getElementById('print').textContent`);
    const second = fs.readFileSync(path.join(work, 'native', 'second.txt'), 'latin1').replace(/\r\n/g, '\n');
    if (printed !== second)
      fail(`the printed text differs from the native report (${printed.length} characters):\n${printed.slice(0, 400)}`);
    expectText(await browser.screenText(), "QUENTHAL'S MIRADONE MENU", 'menu after printing');

    // Items 5 and 6: natal data and the transit interpretations on the screen, a key back each.
    recordScreens = true;
    for (const [item, shown] of [['5', 'Natal positions'], ['6', 'TRANSITING PLANET ASPECTS TO NATAL PLANETS']]) {
      await browser.type(item);
      await browser.settle();
      expectText(await browser.screenText(), shown, `item ${item}`);
      await browser.type('x');
      await browser.settle();
      expectText(await browser.screenText(), "QUENTHAL'S MIRADONE MENU", `menu after item ${item}`);
    }

    recordScreens = false;
    // Every text screen the page showed is the native program's screen at the same point.
    const mirror = path.join(work, 'mirror', 'screens');
    const nativeScreens = fs.readdirSync(mirror).filter((f) => f.endsWith('.txt')).sort()
      .map((f) => fs.readFileSync(path.join(mirror, f), 'utf8'));
    const unmatched = pageScreens.find((screen) => !nativeScreens.includes(screen));
    if (pageScreens.length < 8 || unmatched !== undefined || !isSubsequence(pageScreens, nativeScreens))
      fail(`the page's ${pageScreens.length} text screens are not the native program's (${nativeScreens.length})` +
           (unmatched !== undefined ? `; this one is not among them:\n${unmatched}` : ''));

    // Item 8: the program starts over from the title.
    await browser.type('8' + start);
    await browser.settle();
    expectText(await browser.screenText(), "Hit 'M' for more dates", 'transit list after starting over');
    await browser.type(skipList);
    await browser.settle();
    expectText(await browser.screenText(), "QUENTHAL'S MIRADONE MENU", 'menu after starting over');

    // Item 7: no command shell; a key returns to the menu.
    await browser.type('7');
    await browser.settle();
    expectText(await browser.screenText(), 'There is no command shell in the browser.', 'item 7');
    await browser.type('x');
    await browser.settle();
    expectText(await browser.screenText(), "QUENTHAL'S MIRADONE MENU", 'menu after item 7');

    // Item 9 ends the program and leaves the end screen.
    await browser.type('9');
    await browser.until('the end screen', `!MiradoneWeb.state().running`);
    expectText(await browser.evaluate(`document.getElementById('end').textContent`),
               'Miradone has ended. Reload the page to start again.', 'end screen');

    // The other persons, each in a page of its own: picked from the list, the natal wheel as the
    // native export's, the report as the one the native program writes after the same keys (the
    // transit chart moves to the first day the list shows). Their charts take the page's libm
    // through other places and hemispheres.
    for (const k of others) {
      await browser.reload();
      let keys = ' ' + date + '\n9\n' + k + '\n' + date + '\n\n';
      await browser.type(keys);
      // The transit list: a key for each window, up to the menu.
      let before = null;
      for (let windows = 0; ; ++windows) {
        await browser.settle();
        const screen = await browser.screenText();
        // At each wait only the rows that changed are announced.
        if (before !== null) {
          const announced = await browser.evaluate(`document.getElementById('screen-changes').textContent`);
          const changed = changedRows(before, screen);
          if (changed && announced !== changed) fail(`person ${k}: announced\n${announced}\ninstead of\n${changed}`);
        }
        before = screen;
        if (screen.includes("QUENTHAL'S MIRADONE MENU")) break;
        if (!screen.includes("Hit 'M' for more dates") || windows > 40) fail(`person ${k}: no menu after the transit list:\n${screen}`);
        await browser.type('x');
        keys += 'x';
      }
      await browser.type('0');
      await browser.settle();
      comparePictures(await browser.canvasPixels(), path.join(work, `export-${k}`, 'natal.png'), `person ${k}'s natal wheel`);
      await browser.type(`x4person${k}.txt\n`);
      await browser.settle();
      const file = path.join(downloads, `person${k}.txt`);
      await waitForFile(file);
      const native = path.join(work, `native-${k}`);
      fs.mkdirSync(native);
      for (const f of fs.readdirSync(path.join(work, 'run'))) fs.copyFileSync(path.join(work, 'run', f), path.join(native, f));
      fs.writeFileSync(path.join(native, 'keys.txt'), keys + `0x4person${k}.txt\n9`);
      execFileSync(miradone, ['--headless', '--keys', 'keys.txt'], { cwd: native, stdio: 'ignore' });
      if (!fs.readFileSync(file).equals(fs.readFileSync(path.join(native, `person${k}.txt`))))
        fail(`person ${k}'s downloaded report differs from the native report`);
    }

    // The atlas's table of places and offsets, as the native atlas's tests hold it.
    stage = 'the atlas';
    await browser.reload();
    await browser.type(' ');  // past the title, at the date of interest
    await browser.settle();
    // An exported function called directly (ccall would wait for the sleeping program to end),
    // its strings in the program's memory, its JSON text back.
    const call = async (name, args) => JSON.parse(await browser.evaluate(`(() => {
      const strings = [];
      const values = ${JSON.stringify(args)}.map((a) => {
        if (typeof a !== 'string') return a;
        const size = Module.lengthBytesUTF8(a) + 1, p = Module._malloc(size);
        Module.stringToUTF8(a, p, size);
        strings.push(p);
        return p;
      });
      const text = Module.UTF8ToString(Module[${JSON.stringify('_' + name)}](...values));
      strings.forEach((p) => Module._free(p));
      return text;
    })()`));
    const places = (query, limit = 500) => call('miradone_find_places', [query, limit]);
    const reykjavik = await places('reykjav');
    if (reykjavik.length !== 1) fail(`'reykjav' finds ${reykjavik.length} places`);
    const r = reykjavik[0];
    if (r.name !== 'Reykjavik' || r.country !== 'Iceland' || r.zone !== 'Atlantic/Reykjavik' ||
        Math.abs(r.latitude - 64.1355) > 1e-4 || Math.abs(r.longitude + 21.8954) > 1e-4 || !(r.population > 100000))
      fail(`'reykjav' finds ${JSON.stringify(r)}`);
    const san = await places('san');
    if (san.length <= 100) fail(`'san' finds ${san.length} places`);
    for (let k = 1; k < san.length; ++k)
      if (san[k - 1].population < san[k].population) fail(`'san': place ${k + 1} is larger than place ${k}`);
    const five = await places('san', 5);
    if (five.length !== 5 || five[0].name !== san[0].name) fail(`'san' up to 5 finds ${JSON.stringify(five)}`);
    const paulo = await places('SAO PAULO');
    if (paulo.length === 0 || paulo[0].name !== 'S\u00e3o Paulo' || paulo[0].zone !== 'America/Sao_Paulo')
      fail(`'SAO PAULO' finds ${JSON.stringify(paulo[0])}`);
    if ((await places('s\u00e3o')).length === 0) fail(`'s\u00e3o' finds nothing`);
    for (const query of ['', '   ', 'qqxxzz'])
      if ((await places(query)).length !== 0) fail(`'${query}' finds places`);
    for (const [utf8, cp437] of [['S\u00e3o Paulo', 'Sao Paulo'], ['\u0141\u00f3d\u017a', 'L\xa2dz'],
                                 ['M\u00fcnchen', 'M\x81nchen'], ['\u6771\u4eac', '??'], ['Reykjavik', 'Reykjavik']]) {
      const bytes = await call('miradone_place_text', [utf8]);
      if (String.fromCharCode(...bytes) !== cp437) fail(`the screen text of ${utf8} is ${JSON.stringify(bytes)}`);
    }
    const zoneRows = fs.readFileSync(path.join(__dirname, '..', 'data', 'zone_offsets.tsv'), 'utf8')
      .split('\n').filter((line) => line && !line.startsWith('#'));
    if (zoneRows.length !== 15) fail(`the zone table has ${zoneRows.length} rows`);
    for (const row of zoneRows) {
      const [zone, year, month, day, hour, minute, secondsEast, kind, minutesBehind] = row.split('\t');
      const numbers = [year, month, day, hour, minute].map(Number);
      const offset = await call('miradone_zone_offset', [zone, ...numbers]);
      if (offset === null || offset.secondsEast !== Number(secondsEast) || offset.kind !== kind ||
          offset.hoursBehind !== Math.fround(Number(minutesBehind) / 60))
        fail(`${row}: the page gives ${JSON.stringify(offset)}`);
    }
    if ((await call('miradone_zone_offset', ['Atlantis/Capital', 1972, 7, 14, 15, 20])) !== null) fail('an unknown zone has an offset');

    // F2 at the time-zone field of a new person: the place finder lists New York first, and its
    // choice fills the zone, the longitude and the latitude, as natively.
    stage = 'F2';
    await browser.type(date + '\n9ATLAS TEST\n14 JUL 1972\n3.20\nP\n');
    await browser.settle();
    expectText(await browser.screenText(), 'TIME ZONE (IN HOURS)', 'time-zone field');
    await browser.type('{F2}');
    await browser.settle();
    const finder = await browser.screenText();
    expectText(finder, 'ATLAS: FIND THE BIRTHPLACE', 'F2');
    expectText(finder, 'Places: GeoNames, CC BY 4.0', 'F2');
    await browser.type('new york\n');
    await browser.settle();
    expectText(await browser.screenText(), '1. New York, New York, United States of America', 'the places found');
    await browser.type('1\n' + date + '\n');
    await browser.settle();
    const review = await browser.screenText();
    expectText(review, '     TIME ZONE (IN HOURS) ? 4 ', 'zone filled');
    expectText(review, '*6*  LONGITUDE: DDD.MM=   ? 74.00', 'longitude filled');
    expectText(review, '*7*  LATITUDE: DD.MM=     ? 40.43', 'latitude filled');
    expectText(review, 'Type (5) if you want to SAVE natal data to names file.', 'review menu');

    // A person saved (the first one renamed), the page reloaded: the person is in the list, the
    // first of the browser's own NAMES.FIL, which the first save started with just that person.
    stage = 'a person saved';
    await browser.reload();
    await browser.type(' ' + date + '\n1ZOE WEBSTER\n5');
    await browser.settle();
    await browser.until('the persons file to be stored', `!MiradoneWeb.state().syncing`);
    await browser.reload();
    await browser.type(' ' + date + '\n9\n');
    await browser.settle();
    const list = await browser.screenText();
    expectText(list, 'Choose the number of the name you want to view:', 'persons list');
    expectText(list, ' 1    ZOE WEBSTER ', 'persons list after the reload');
    if (list.includes('KENJI NAKAMURA')) fail(`the sample is listed beside the saved person:\n${list}`);

    // A persons file loaded from the computer replaces the stored one: the program lists its
    // persons, and the page's download gives it back.
    const loaded = path.join(work, 'two-persons.fil');
    const sample = fs.readFileSync(path.join(work, 'run', 'NAMES.FIL'), 'latin1').split('\r\n');
    fs.writeFileSync(loaded, sample.slice(0, 2).join('\r\n') + '\r\n', 'latin1');
    const { root } = await browser.page('DOM.getDocument');
    const { nodeId } = await browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#load-persons' });
    await browser.page('DOM.setFileInputFiles', { nodeId, files: [loaded] });
    await browser.until('the persons file to load', `document.getElementById('status').textContent.includes('NAMES.FIL loaded')`);
    await browser.type('\n\n');  // leave the list, list again
    await browser.settle();
    const shorter = await browser.screenText();
    expectText(shorter, ' 2    KENJI NAKAMURA ', 'persons list of the loaded file');
    if (shorter.includes(' 3  ')) fail(`the loaded persons file has two persons:\n${shorter}`);
    await browser.evaluate(`document.getElementById('save-persons').click()`);
    const downloaded = path.join(downloads, 'NAMES.FIL');
    await waitForFile(downloaded);
    if (!fs.readFileSync(downloaded).equals(fs.readFileSync(loaded))) fail('the downloaded NAMES.FIL is not the loaded one');

    // Ctrl-Break (Ctrl+Pause) ends the program at once: at a wait for a key, and in the title's
    // animation.
    await browser.type('{Ctrl-Break}');
    await browser.until('the end screen after Ctrl-Break', `!MiradoneWeb.state().running`, 20);
    await browser.reload();
    await browser.until('the title', `document.getElementById('status').textContent === ''`);
    await browser.type('{Ctrl-Break}');
    await browser.until('the end screen after Ctrl-Break in the title', `!MiradoneWeb.state().running`, 20);

    stage = 'the phone';
    // A phone: no keyboard, a touch screen. The key bar, the text field and taps on the picture
    // take the program from the title to a wheel.
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await browser.page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await browser.reload();
    await browser.until('the title on the phone', `document.getElementById('status').textContent === ''`);
    if (await browser.evaluate(`document.getElementById('keys').hidden`)) fail('no key bar on a touch screen');
    await browser.evaluate(await fs.promises.readFile(process.env.AXE, 'utf8'));
    await checkAccessibility(browser, 'the page with its key bar');
    await browser.tap('#screen');  // the title: any key
    await browser.settle();
    expectText(await browser.screenText(), 'Type in the date of interest', 'the date of interest after a tap on the title');
    await browser.tap('#typed');
    await browser.page('Input.insertText', { text: date });
    await browser.tap('#keys button[data-key="13"]');
    await browser.settle();
    await browser.tap('#keys button[data-key="13"]');  // the review menu: go on
    for (let windows = 0; ; ++windows) {
      await browser.settle();
      const screen = await browser.screenText();
      if (screen.includes("QUENTHAL'S MIRADONE MENU")) break;
      if (!screen.includes("Hit 'M' for more dates") || windows > 40) fail(`the phone: no menu after the transit list:\n${screen}`);
      await browser.tap('#screen');
    }
    await browser.tap('#keys button[data-char="0"]');
    await browser.settle();
    comparePictures(await browser.canvasPixels(), path.join(work, 'export', 'natal.png'), 'the natal wheel on the phone');

    stage = 'the smaller picture';
    // Smaller than 640 x 480 device pixels: the picture averaged over each pixel's area, so that
    // no column of a letter is lost.
    await browser.page('Emulation.setTouchEmulationEnabled', { enabled: false });
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 480, height: 420, deviceScaleFactor: 1, mobile: false });
    await browser.until('the smaller picture', `document.getElementById('small-screen').style.display !== 'none'`);
    const shown = await browser.pixelsOf('#small-screen');
    if (shown.width >= 640) fail(`the smaller picture is ${shown.width} wide`);
    const expected = areaAverage(readPng(path.join(work, 'export', 'natal.png')), shown.width, shown.height);
    let worst = 0;
    shown.rgb.forEach((c, i) => {
      const e = expected[i];
      worst = Math.max(worst, Math.abs((c >> 16) - e[0]), Math.abs(((c >> 8) & 255) - e[1]), Math.abs((c & 255) - e[2]));
    });
    if (worst > 1) fail(`the smaller picture differs from the area average of the wheel by up to ${worst}`);
    await browser.page('Emulation.clearDeviceMetricsOverride');

    stage = 'offline';
    // Installable, and offline: the service worker serves the page's files with the server gone;
    // a new version of the files replaces them on the next visit.
    // (The session's hard reloads bypass the worker; a plain one is served through it.)
    await browser.until('the service worker', `navigator.serviceWorker.ready.then(() => true)`);
    await browser.reload(false);
    await browser.until('the page served by the service worker', `navigator.serviceWorker.controller !== null`);
    const { installabilityErrors } = await browser.page('Page.getInstallabilityErrors');
    if (installabilityErrors.length) fail(`not installable: ${JSON.stringify(installabilityErrors)}`);
    await server.close();
    await browser.reload(false);
    await browser.until('the title offline', `document.getElementById('status').textContent === ''`);
    await browser.type(start);
    await browser.settle();
    expectText(await browser.screenText(), "Hit 'M' for more dates", 'the transit list offline');
    const site2 = path.join(work, 'site2');
    fs.mkdirSync(site2);
    for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(site2, f));
    fs.writeFileSync(path.join(site2, 'index.html'),
                     fs.readFileSync(path.join(site, 'index.html'), 'utf8').replace('</body>', '<!-- the next version --></body>'));
    fs.writeFileSync(path.join(site2, 'service-worker.js'),
                     fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
    server = await serve(site2, server.port);
    await browser.reload(false);
    await browser.until('the new files cached', `caches.keys().then((k) => k.length === 1 && k[0] === 'miradone-next')`);
    await browser.reload(false);
    if (!(await browser.evaluate(`document.documentElement.outerHTML.includes('the next version')`)))
      fail('the new version of the page is not the one shown');
  } catch (e) {
    console.error(`at: ${stage}`);
    if (browser.consoleLines.length) console.error('page console:\n' + browser.consoleLines.join('\n'));
    throw e;
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => console.log('web page session: ok'), (e) => {
  console.error('FAIL: ' + e.message);
  process.exit(1);
});
