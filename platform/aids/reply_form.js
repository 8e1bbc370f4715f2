// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's own reply form: the text typed is kept as a draft for its
// room and thread, and before sending the form says which characters the
// BBS's code page cannot carry. Runs in the reader's own script world.
(() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.miruneAids;
  const form = document.querySelector('form');
  if (!handler || !form || !form.elements.msg) return;
  const msg = form.elements.msg;
  const room = form.elements.room_name ? form.elements.room_name.value : '';
  const thread = form.elements.num ? form.elements.num.value : '';

  handler.postMessage({ kind: 'draftGet', room, thread }).then((text) => {
    if (text && !msg.value) msg.value = text;
  });
  let timer = 0;
  const save = () => {
    timer = 0;
    handler.postMessage({ kind: 'draftPut', room, thread, text: msg.value });
  };
  msg.addEventListener('input', () => {
    clearTimeout(timer);
    timer = setTimeout(save, 300);
  });

  let notice = null;
  const send = () => {
    if (notice) notice.remove();
    handler.postMessage({ kind: 'submit', room, thread });
    HTMLFormElement.prototype.submit.call(form);
  };
  const warn = (chars) => {
    if (notice) notice.remove();
    notice = document.createElement('div');
    notice.setAttribute('role', 'alert');
    notice.style.cssText =
      'border:1px solid #c01c28;background:#fff0f0;color:#000;padding:4px 8px;margin:4px 0;';
    const text = document.createElement('span');
    text.textContent = '次の文字は掲示板の文字コード（シフトJIS）にないため、そのままでは送れません' +
      '（「&#番号;」の形で送られます）： ' + chars.join(' ');
    const sendAnyway = document.createElement('button');
    sendAnyway.type = 'button';
    sendAnyway.textContent = 'このまま送信';
    sendAnyway.addEventListener('click', send);
    const edit = document.createElement('button');
    edit.type = 'button';
    edit.textContent = '修正する';
    edit.addEventListener('click', () => {
      notice.remove();
      notice = null;
      msg.focus();
    });
    notice.append(text, ' ', sendAnyway, ' ', edit);
    form.insertBefore(notice, form.firstChild);
    sendAnyway.focus();
  };
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    if (timer) {
      clearTimeout(timer);
      save();
    }
    const fields = [...form.elements].filter(
      (el) => el.tagName === 'TEXTAREA' || el.type === 'text' || el.type === 'password');
    handler.postMessage({ kind: 'unencodable', text: fields.map((el) => el.value).join('\n') })
      .then((chars) => (chars && chars.length ? warn(chars) : send()));
  }, true);
})();
