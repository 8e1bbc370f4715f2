// SPDX-License-Identifier: GPL-3.0-or-later
// The reading aids of a BBS thread page: new comments marked, the page
// scrolled to the first of them, reply anchors with pop-ups, and the mute
// list. Runs in the reader's own script world; the page's scripts can reach
// neither these functions nor the reader's message handler. Page text is
// only ever read as text, moved or copied as nodes: never parsed as markup.
(() => {
  'use strict';
  const started = performance.now();
  const config = MIRUNE_AIDS_CONFIG;
  if (!location.href.startsWith(config.base) || !document.body) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.miruneAids;
  if (!handler) return;

  const MARKER = /投稿番号[\s:：]*([0-9０-９]+)/g;
  const ANCHOR = /(?:>>|＞＞)([0-9０-９]{1,4})(?:[-－]([0-9０-９]{1,4}))?/g;
  const SKIP = 'script, style, textarea, noscript, title, a, button, select, .mirune-aid';
  const MAX_RANGE = 50;

  const number = (digits) =>
    parseInt(digits.replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xfee0)), 10);

  // The text nodes holding `text`, found by the engine (XPath), outside
  // scripts, form fields, links and the aids' own elements.
  function textNodes(...texts) {
    const test = texts.map((t) => "contains(., '" + t + "')").join(' or ');
    const found = document.evaluate('//body//text()[' + test + ']', document, null,
      XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
    const nodes = [];
    for (let i = 0; i < found.snapshotLength; ++i) {
      const node = found.snapshotItem(i);
      const parent = node.parentElement;
      if (parent && !parent.closest(SKIP)) nodes.push(node);
    }
    return nodes;
  }

  // Comments: each marker text starts one and it runs up to the next one,
  // whatever tags surround them.
  function findComments() {
    const markers = [];
    for (const node of textNodes('投稿番号')) {
      const hits = [...node.data.matchAll(MARKER)];
      const here = [];
      for (let i = hits.length - 1; i >= 0; --i) {
        const tail = hits[i].index > 0 ? node.splitText(hits[i].index) : node;
        here.push({ node: tail, no: number(hits[i][1]) });
      }
      markers.push(...here.reverse());
    }
    // A comment's first node is the highest one holding its marker and no
    // other (an element holding another marker holds a neighbour, since
    // the markers are in document order); it runs along the siblings up to
    // the one that holds the next marker.
    const comments = [];
    for (let i = 0; i < markers.length; ++i) {
      const m = markers[i];
      const prev = i > 0 ? markers[i - 1].node : null;
      const next = i + 1 < markers.length ? markers[i + 1].node : null;
      let head = m.node;
      for (let p = head.parentNode; p && p !== document.body; p = p.parentNode) {
        if ((prev && p.contains(prev)) || (next && p.contains(next))) break;
        head = p;
      }
      const nodes = [head];
      for (let s = head.nextSibling; s && !(next && s.contains(next)); s = s.nextSibling) {
        nodes.push(s);
      }
      const parts = [];
      let text = '';
      for (const n of nodes) {
        text += n.textContent;
        if (n.nodeType === Node.ELEMENT_NODE) {
          parts.push(n);
        } else if (n.nodeType === Node.TEXT_NODE && n.data.trim() !== '') {
          const span = document.createElement('span');
          n.parentNode.insertBefore(span, n);
          span.appendChild(n);
          parts.push(span);
        }
      }
      comments.push({ no: m.no, marker: m.node, parts, text, revealed: false, placeholder: null });
    }
    return comments;
  }

  function linkAnchors() {
    for (const node of textNodes('>>', '＞＞')) {
      const hits = [...node.data.matchAll(ANCHOR)];
      for (let i = hits.length - 1; i >= 0; --i) {
        const hit = hits[i];
        const rest = node.splitText(hit.index);
        rest.splitText(hit[0].length);
        const a = document.createElement('a');
        a.className = 'mirune-aid mirune-anchor';
        a.href = '#';
        a.dataset.from = String(number(hit[1]));
        a.dataset.to = String(hit[2] ? number(hit[2]) : number(hit[1]));
        rest.parentNode.replaceChild(a, rest);
        a.appendChild(rest);
      }
    }
  }

  const comments = findComments();
  const byNo = new Map();
  for (const c of comments) if (!byNo.has(c.no)) byNo.set(c.no, c);
  if (comments.length) linkAnchors();

  // Marks and scroll.
  function markNew(readUpTo) {
    if (!(readUpTo > 0)) return [];
    const fresh = comments.filter((c) => c.no > readUpTo);
    for (const c of fresh) {
      for (const p of c.parts) p.classList.add('mirune-new');
      const badge = document.createElement('span');
      badge.className = 'mirune-aid mirune-new-badge';
      badge.textContent = '新着';
      c.marker.parentNode.insertBefore(badge, c.marker);
    }
    return fresh;
  }

  // Mute.
  function reveal(c) {
    c.revealed = true;
    show(c);
  }
  function show(c) {
    if (!c.placeholder) return;
    for (const p of c.parts) p.classList.remove('mirune-muted');
    if (c.placeholder) c.placeholder.remove();
    c.placeholder = null;
  }
  function hide(c) {
    for (const p of c.parts) p.classList.add('mirune-muted');
    if (c.placeholder) return;
    const head = c.parts[0];
    let ph;
    if (head.nodeName === 'TR') {
      ph = document.createElement('tr');
      const cell = document.createElement('td');
      cell.colSpan = head.cells.length || 1;
      ph.appendChild(cell);
    } else {
      ph = document.createElement(head.nodeName === 'LI' ? 'li' : 'div');
    }
    ph.classList.add('mirune-aid', 'mirune-ng');
    (ph.firstChild || ph).textContent = '（NG）';
    ph.setAttribute('role', 'button');
    ph.tabIndex = 0;
    ph.title = 'クリックすると表示します';
    ph.addEventListener('click', () => reveal(c));
    ph.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' || e.key === ' ') reveal(c);
    });
    head.parentNode.insertBefore(ph, head);
    c.placeholder = ph;
  }
  function applyMute(entries) {
    let muted = 0;
    for (const c of comments) {
      if (!c.revealed && entries.some((e) => e && c.text.includes(e))) {
        hide(c);
        ++muted;
      } else {
        show(c);
      }
    }
    return muted;
  }

  // Pop-ups of reply anchors: copies of the comments' nodes.
  const popups = [];
  let pointer = null;
  function closeFrom(level) {
    while (popups.length > level) popups.pop().remove();
  }
  function openPopup(anchor) {
    let level = 0;
    for (let i = 0; i < popups.length; ++i) if (popups[i].contains(anchor)) level = i + 1;
    if (popups[level] && popups[level].opener === anchor) return;
    closeFrom(level);
    const from = parseInt(anchor.dataset.from, 10);
    const to = Math.min(Math.max(from, parseInt(anchor.dataset.to, 10)), from + MAX_RANGE - 1);
    const box = document.createElement('div');
    box.className = 'mirune-aid mirune-popup';
    box.setAttribute('role', 'tooltip');
    for (let n = from; n <= to; ++n) {
      const item = document.createElement('div');
      item.className = 'mirune-popup-item';
      const c = byNo.get(n);
      if (!c) {
        item.classList.add('mirune-missing');
        item.textContent = '>>' + n + ' はこのページにありません';
      } else {
        for (const p of c.parts) {
          const copy = p.cloneNode(true);
          copy.classList.remove('mirune-muted', 'mirune-new');
          for (const s of copy.querySelectorAll('script')) s.remove();
          item.appendChild(copy);
        }
      }
      box.appendChild(item);
    }
    box.opener = anchor;
    const r = anchor.getBoundingClientRect();
    box.style.left = Math.max(0, r.left + window.scrollX) + 'px';
    box.style.top = r.bottom + window.scrollY + 2 + 'px';
    box.style.zIndex = String(2147483000 + level);
    document.body.appendChild(box);
    popups.push(box);
  }
  function keepOnlyHovered() {
    let keep = 0;
    for (let i = 0; i < popups.length; ++i) {
      if (pointer && (popups[i].contains(pointer) || popups[i].opener === pointer)) keep = i + 1;
      else if (pointer && popups[i].opener.contains(pointer)) keep = i + 1;
    }
    closeFrom(keep);
  }
  let closeTimer = 0;
  document.addEventListener('mouseover', (e) => {
    pointer = e.target;
    const anchor = e.target.closest && e.target.closest('a.mirune-anchor');
    if (anchor) openPopup(anchor);
  });
  document.addEventListener('mouseout', () => {
    clearTimeout(closeTimer);
    closeTimer = setTimeout(keepOnlyHovered, 300);
  });
  document.addEventListener('click', (e) => {
    const anchor = e.target.closest && e.target.closest('a.mirune-anchor');
    if (!anchor) return;
    e.preventDefault();
    closeFrom(0);
    const c = byNo.get(parseInt(anchor.dataset.from, 10));
    if (c) c.parts[0].scrollIntoView({ block: 'start' });
  }, true);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') closeFrom(0);
  });
  // The text selected when the context menu opens, for 「NGワードに追加」.
  document.addEventListener('contextmenu', (e) => {
    if (!e.isTrusted) return;
    handler.postMessage({ kind: 'selection', text: String(window.getSelection()).trim().slice(0, 200) });
  }, true);

  const scanned = performance.now() - started;
  window.miruneAids = {
    applyMute,
    closePopups: () => closeFrom(0),
    comments: () => comments.length,
  };
  if (!comments.length) return;
  handler.postMessage({ kind: 'hello', url: location.href }).then((reply) => {
    const t0 = performance.now();
    const fresh = markNew(reply.readUpTo);
    const muted = applyMute(reply.mute || []);
    const work = scanned + performance.now() - t0;
    // The scroll waits for the next frame, so that it finds the page laid
    // out instead of forcing a layout of its own; the time it takes (a
    // layout when the page had none yet) is reported apart.
    requestAnimationFrame(() => {
      const t1 = performance.now();
      if (fresh.length && !location.hash && window.scrollY === 0) {
        fresh[0].parts[0].scrollIntoView({ block: 'start' });
      }
      handler.postMessage({
        kind: 'arrived', url: location.href, fresh: fresh.length, muted,
        comments: comments.length, ms: work, scrollMs: performance.now() - t1,
      });
    });
  });
})();
