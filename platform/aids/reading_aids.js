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
  // Elements whose text is never shown: no marker counts inside them.
  const UNSHOWN = new Set(['script', 'style', 'textarea', 'noscript', 'title']);
  // No anchor is made inside these (nor inside the aids' own elements).
  const NO_ANCHOR = new Set([...UNSHOWN, 'a', 'button', 'select']);
  const MAX_RANGE = 50;
  const FIRST_MARKED = 30;
  // The elements the aids put beside the comments (marks, （NG） lines,
  // pop-ups): never part of a comment, never searched for anchors.
  const added = new WeakSet();

  const number = (digits) => {
    const ascii = Number(digits);  // NaN when full-width digits are among them
    return ascii === ascii ? ascii : parseInt(digits.replace(/[０-９]/g,
      (d) => String.fromCharCode(d.charCodeAt(0) - 0xfee0)), 10);
  };

  // Every match of `re` (a global expression) in `text`.
  function matches(re, text) {
    const hits = [];
    re.lastIndex = 0;
    for (let m = re.exec(text); m; m = re.exec(text)) hits.push(m);
    return hits;
  }

  // The page's text nodes whose text passes `test`, in document order.
  function textNodes(test) {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const nodes = [];
    for (let n = walker.nextNode(); n; n = walker.nextNode()) if (test(n.data)) nodes.push(n);
    return nodes;
  }

  // The comments. Each marker text starts one and it runs up to the next
  // one, whatever tags surround them. They are indexed by their order on
  // the page: `nos[k]` is comment k's number, `comments[k]` its record,
  // made when the comment is first needed.
  //
  // A long thread repeats one pattern: the elements like the one around the
  // first marker (its tag under its parent's tag) usually hold one marker
  // each. When they are as many as the markers in the page's text, the
  // k-th of them holds comment k's marker, and it is looked for there only
  // when comment k is first needed, and checked: a page that breaks the
  // pattern throws MISMATCH, and everything is found at once instead (the
  // engine finds the text nodes with XPath). Either way the page itself is
  // only read, except for splitting a text node where a marker starts.
  const MISMATCH = new Error('the page breaks its own pattern');
  const MARKER_NODES = "//text()[contains(., '投稿番号')][not(" +
    [...UNSHOWN].map((tag) => 'parent::' + tag).join(' or ') + ')]';
  let nos = [];
  let comments = [];
  let holders = null;   // the pattern's elements, while it holds
  let byNo = null;      // number -> indexes, made when first needed

  // Indexes the comments; returns the page's text, the markers in it and
  // whether they are known to be the comments' own.
  function indexComments() {
    const page = document.body.textContent;
    const starts = matches(MARKER, page);
    nos = starts.map((m) => number(m[1]));
    comments = [];
    byNo = null;
    holders = null;
    if (!starts.length) return { page, starts, aligned: true };
    // The first marker is near the top: walk only up to it.
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    let first = walker.nextNode();
    while (first && !(first.data.includes('投稿番号') && !UNSHOWN.has(first.parentNode.localName) &&
                      matches(MARKER, first.data).length)) {
      first = walker.nextNode();
    }
    const holder = first && first.parentElement;
    const outer = holder && holder.parentElement;
    if (outer && holder !== document.body) {
      const like = document.body.querySelectorAll(
        CSS.escape(outer.localName) + ' > ' + CSS.escape(holder.localName));
      if (like.length === starts.length) holders = like;
    }
    if (holders) return { page, starts, aligned: true };
    indexAll();
    return { page, starts, aligned: null };
  }

  // Everything at once: every shown text node holding a marker.
  function indexAll() {
    holders = null;
    nos = [];
    comments = [];
    const found = document.evaluate(MARKER_NODES, document.body, null,
      XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
    for (let k = 0; k < found.snapshotLength; ++k) {
      const node = found.snapshotItem(k);
      const hits = matches(MARKER, node.data);
      // Split from the last: each marker then starts a text node of its own.
      for (let i = hits.length - 1; i >= 0; --i) {
        const tail = hits[i].index > 0 ? node.splitText(hits[i].index) : node;
        hits[i] = { no: number(hits[i][1]), marker: tail };
      }
      for (const h of hits) {
        comments.push(record(nos.length, h.marker));
        nos.push(h.no);
      }
    }
  }

  function record(k, marker) {
    return { index: k, marker, parts: null, text: null, badge: null, revealed: false,
      placeholder: null };
  }

  // Comment k's marker in the k-th element of the pattern: the one marker
  // there, with comment k's number.
  function markerIn(k) {
    const walker = document.createTreeWalker(holders[k], NodeFilter.SHOW_TEXT);
    let marker = null;
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (!n.data.includes('投稿番号')) continue;
      const hits = matches(MARKER, n.data);
      if (!hits.length) continue;
      if (marker || hits.length > 1 || UNSHOWN.has(n.parentNode.localName) ||
          number(hits[0][1]) !== nos[k]) {
        throw MISMATCH;
      }
      marker = hits[0].index > 0 ? n.splitText(hits[0].index) : n;
      walker.currentNode = marker;
    }
    if (!marker) throw MISMATCH;
    return marker;
  }

  function commentAt(k) {
    if (!comments[k]) comments[k] = record(k, markerIn(k));
    return comments[k];
  }

  // The indexes of the comments numbered `no`.
  function indexesOf(no) {
    if (!byNo) {
      byNo = new Map();
      nos.forEach((n, k) => (byNo.has(n) ? byNo.get(n).push(k) : byNo.set(n, [k])));
    }
    return byNo.get(no) || [];
  }

  // A comment's first node is the highest one holding its marker and no
  // other (an element holding another marker holds a neighbour, since the
  // markers are in document order); it runs along the siblings up to the
  // one that holds the next marker. Bare text among them is put in a span,
  // so that each part can be marked or hidden.
  function partsOf(c) {
    if (c.parts) return c.parts;
    const prev = c.index > 0 ? commentAt(c.index - 1).marker : null;
    const next = c.index + 1 < nos.length ? commentAt(c.index + 1).marker : null;
    let head = c.marker;
    for (let p = head.parentNode; p && p !== document.body; p = p.parentNode) {
      if ((prev && p.contains(prev)) || (next && p.contains(next))) break;
      head = p;
    }
    const nodes = [head];
    for (let s = head.nextSibling; s && !(next && s.contains(next)); s = s.nextSibling) {
      if (!added.has(s)) nodes.push(s);
    }
    const parts = [];
    for (const n of nodes) {
      if (n.nodeType === Node.ELEMENT_NODE) {
        parts.push(n);
      } else if (n.nodeType === Node.TEXT_NODE && n.data.trim() !== '') {
        const span = document.createElement('span');
        n.parentNode.insertBefore(span, n);
        span.appendChild(n);
        parts.push(span);
      }
    }
    c.parts = parts;
    return parts;
  }

  function textOf(c) {
    if (c.text === null) c.text = partsOf(c).map((p) => p.textContent).join('');
    return c.text;
  }

  function insideNoAnchor(node) {
    for (let e = node.parentNode; e && e !== document.body; e = e.parentNode) {
      if (NO_ANCHOR.has(e.localName) || added.has(e)) return true;
    }
    return false;
  }

  function linkAnchors() {
    for (const node of textNodes((d) => d.includes('>>') || d.includes('＞＞'))) {
      if (insideNoAnchor(node)) continue;
      const hits = matches(ANCHOR, node.data);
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

  // Marks: comments `ks` (indexes) are new.
  const BADGE = document.createElement('span');
  BADGE.className = 'mirune-aid mirune-new-badge';
  BADGE.textContent = '新着';
  function markNew(ks) {
    for (const k of ks) {
      const c = commentAt(k);
      if (c.badge) continue;
      for (const p of partsOf(c)) p.classList.add('mirune-new');
      c.badge = BADGE.cloneNode(true);
      added.add(c.badge);
      c.marker.parentNode.insertBefore(c.badge, c.marker);
    }
  }

  // Mute.
  function reveal(c) {
    c.revealed = true;
    show(c);
  }
  function show(c) {
    if (!c.placeholder) return;
    for (const p of c.parts) p.classList.remove('mirune-muted');
    c.placeholder.remove();
    c.placeholder = null;
  }
  function hide(c) {
    for (const p of partsOf(c)) p.classList.add('mirune-muted');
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
    added.add(ph);
    head.parentNode.insertBefore(ph, head);
    c.placeholder = ph;
  }
  // The comments whose text holds one of `entries`, found in the page's
  // text: a place where an entry occurs lies in the comment of the marker
  // before it or in the next one (whose first node may start before its
  // marker), and only those two are checked. When the markers in the page's
  // text are not the comments' own (a pop-up's copy, a marker in a script),
  // every comment is checked.
  function commentsHolding(entries, index) {
    const holding = new Set();
    if (!entries.length || !nos.length) return holding;
    if (!index) {
      const text = document.body.textContent;
      index = { page: text, starts: matches(MARKER, text), aligned: null };
    }
    const { page, starts } = index;
    const present = entries.filter((e) => page.includes(e));
    const check = (k, e) => {
      if (k < 0 || k >= nos.length) return;
      const c = commentAt(k);
      if (!holding.has(c) && textOf(c).includes(e)) holding.add(c);
    };
    const aligned = index.aligned !== null ? index.aligned : starts.length === nos.length &&
      starts.every((m, k) => number(m[1]) === nos[k]);
    if (!aligned) {
      for (const e of present) for (let k = 0; k < nos.length; ++k) check(k, e);
      return holding;
    }
    for (const e of present) {
      for (let at = page.indexOf(e); at >= 0; at = page.indexOf(e, at + 1)) {
        let lo = 0;
        let hi = starts.length;
        while (lo < hi) {
          const mid = (lo + hi) >> 1;
          if (starts[mid].index <= at) lo = mid + 1;
          else hi = mid;
        }
        check(lo - 1, e);
        check(lo, e);
      }
    }
    return holding;
  }

  // Collapses the comments holding an entry, shows the others again.
  // `index`: the page's text as indexComments read it, if it is still so.
  function applyMute(entries, index = null) {
    const holding = commentsHolding(entries.filter((e) => e), index);
    let muted = 0;
    for (const c of comments) {
      if (!c) continue;
      if (!c.revealed && holding.has(c)) {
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
      const at = indexesOf(n);
      const c = at.length ? commentAt(at[0]) : null;
      if (!c) {
        item.classList.add('mirune-missing');
        item.textContent = '>>' + n + ' はこのページにありません';
      } else {
        for (const p of partsOf(c)) {
          const copy = p.cloneNode(true);
          copy.classList.remove('mirune-muted', 'mirune-new');
          for (const s of copy.querySelectorAll('script')) s.remove();
          item.appendChild(copy);
        }
      }
      box.appendChild(item);
    }
    box.opener = anchor;
    added.add(box);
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
    if (anchor) guarded(() => openPopup(anchor));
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
    const at = indexesOf(parseInt(anchor.dataset.from, 10));
    if (at.length) guarded(() => partsOf(commentAt(at[0]))[0].scrollIntoView({ block: 'start' }));
  }, true);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') closeFrom(0);
  });
  // The text selected when the context menu opens, for 「NGワードに追加」.
  document.addEventListener('contextmenu', (e) => {
    if (!e.isTrusted) return;
    handler.postMessage({ kind: 'selection', text: String(window.getSelection()).trim().slice(0, 200) });
  }, true);

  // Arrival: the new comments (the first `marked` of them marked) and the
  // mute list applied.
  let reply = { readUpTo: 0, mute: [] };
  let fresh = [];  // the new comments' indexes
  let muted = 0;
  function arrive(marked, index = null) {
    fresh = [];
    if (reply.readUpTo > 0) nos.forEach((n, k) => n > reply.readUpTo && fresh.push(k));
    markNew(fresh.slice(0, marked));
    muted = applyMute(reply.mute || [], index);
  }

  // Takes back what the aids did to the comments.
  function undo() {
    closeFrom(0);
    for (const c of comments) {
      if (!c) continue;
      if (c.badge) c.badge.remove();
      if (c.parts) for (const p of c.parts) p.classList.remove('mirune-new', 'mirune-muted');
      if (c.placeholder) c.placeholder.remove();
    }
  }

  // Runs `work`. Should the page break its pattern on the way, the aids
  // start again with every comment found at once, and `work` runs again
  // (unless it was the arrival, which that start has just done).
  function guarded(work, arrival = false) {
    try {
      return work();
    } catch (e) {
      if (e !== MISMATCH) throw e;
      undo();
      indexAll();
      arrive(Infinity);
      return arrival ? undefined : work();
    }
  }

  window.miruneAids = {
    applyMute: (entries) => guarded(() => applyMute(entries)),
    closePopups: () => closeFrom(0),
    comments: () => nos.length,
  };
  const setup = performance.now() - started;
  handler.postMessage({ kind: 'hello', url: location.href }).then((answer) => {
    const t0 = performance.now();
    if (answer) reply = answer;  // no answer (not the BBS's page after all): nothing read
    const index = indexComments();
    if (!nos.length) return;
    // The first new ones (more than a screenful) are marked at once, the
    // rest a task later.
    guarded(() => arrive(FIRST_MARKED, index), true);
    const work = setup + performance.now() - t0;
    // The scroll waits for the next frame, so that it finds the page laid
    // out instead of forcing a layout of its own; the time it takes (a
    // layout when the page had none yet) is reported apart. Reply anchors
    // matter only once pointed at: they are made a task later too, so that
    // the page is shown in place first. A page that is not being drawn gets
    // no frame: a timer stands in.
    let shown = false;
    const afterFirstFrame = () => {
      if (shown) return;
      shown = true;
      const t1 = performance.now();
      if (fresh.length && !location.hash && window.scrollY === 0) {
        guarded(() => partsOf(commentAt(fresh[0]))[0].scrollIntoView({ block: 'start' }));
      }
      const scrollMs = performance.now() - t1;
      setTimeout(() => {
        const t2 = performance.now();
        guarded(() => {
          markNew(fresh);
          linkAnchors();
        });
        handler.postMessage({
          kind: 'arrived', url: location.href, fresh: fresh.length, muted,
          comments: nos.length, ms: work, scrollMs, laterMs: performance.now() - t2,
        });
      }, 0);
    };
    requestAnimationFrame(afterFirstFrame);
    setTimeout(afterFirstFrame, 200);
  });
})();
