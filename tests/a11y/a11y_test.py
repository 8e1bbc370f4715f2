# SPDX-License-Identifier: GPL-3.0-or-later
"""The reader's windows as a screen reader and a keyboard-only user meet them.

Runs the real main window (a11y_host) and reads its accessibility tree over
AT-SPI: one table of control -> role, accessible name, labelled-by for the
main window, the settings dialog and the chat window; then walks the main
window with the keyboard alone (key events through XTEST, no pointer
event): Tab from the first control through every control and back, Shift+Tab,
F6 / Shift+F6 through the panes; the dialog's and the chat window's first
focus and Tab order; and a key of the window reaching it while a web page
that swallows every key has the focus.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

HOST = sys.argv[1]
CONTROL_ROLES = {"push button", "check box", "text", "password text", "progress bar"}
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def walk(a, shown_only=False):
    """`a` and what it holds; with `shown_only`, only what is shown (GTK
    marks a widget visible by its own flag, so a hidden parent hides it)."""
    if shown_only and not a.get_state_set().contains(Atspi.StateType.VISIBLE):
        return
    yield a
    for i in range(a.get_child_count()):
        c = a.get_child_at_index(i)
        if c is not None:
            yield from walk(c, shown_only)


def labelled_by(a):
    names = []
    for r in a.get_relation_set():
        if r.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [r.get_target(i).get_name() for i in range(r.get_n_targets())]
    return names or None


def has(a, state):
    return a.get_state_set().contains(state)


def key(keys):
    subprocess.run(["xdotool", "key", keys], check=True)
    time.sleep(0.25)


def wait_for(cond, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        r = cond()
        if r:
            return r
        time.sleep(0.2)
    return None


def window(app, role, name):
    for i in range(app.get_child_count()):
        w = app.get_child_at_index(i)
        if w is not None and w.get_role_name() == role and w.get_name() == name:
            if has(w, Atspi.StateType.VISIBLE):
                return w
    return None


def check_table(win, rows, title):
    """Each row: (role, name, labelled-by names or None) must be in `win`."""
    nodes = list(walk(win))
    for role, name, by in rows:
        hits = [n for n in nodes if n.get_role_name() == role and n.get_name() == name]
        check(len(hits) >= 1, f"{title}: {role} '{name}' present")
        if hits:
            check(labelled_by(hits[0]) == by,
                  f"{title}: {role} '{name}' labelled by {by} (is {labelled_by(hits[0])})")
    # Every control has a name of its own, never a class name or nothing.
    for n in walk(win, True):
        if n.get_role_name() in CONTROL_ROLES:
            name = n.get_name()
            check(bool(name) and "Gtk" not in name and "gtkmm" not in name,
                  f"{title}: {n.get_role_name()} named ('{name}')")


def controls(win):
    roles = CONTROL_ROLES | {"list"}
    return [n for n in walk(win, True) if n.get_role_name() in roles
            and has(n, Atspi.StateType.FOCUSABLE) and has(n, Atspi.StateType.SENSITIVE)]


def focused(candidates):
    for n in candidates:
        if has(n, Atspi.StateType.FOCUSED):
            return n
    return None


def label_of(n):
    return f"{n.get_role_name()} '{n.get_name()}'" if n is not None else "nothing"


def tab_walk(win, title, first, order=None):
    """From `first`, Tab reaches every control of `win` once and wraps."""
    cands = controls(win)
    start = focused(cands)
    check(start is not None and start.get_name() == first,
          f"{title}: first focus is '{first}' (is {label_of(start)})")
    seen = [start]
    for _ in range(len(cands) + 2):
        key("Tab")
        now = focused(cands)
        if now is None or now == start:
            break
        seen.append(now)
    check(focused(cands) == start, f"{title}: Tab returns to the first control "
          f"(after {len(seen)} stops, at {label_of(focused(cands))})")
    missing = [label_of(c) for c in cands if c not in seen]
    check(not missing, f"{title}: Tab reaches every control ({len(cands)}); missing {missing}")
    if order is not None:
        got = [n.get_name() for n in seen]
        check(got == order, f"{title}: Tab order {got}")
    key("shift+Tab")
    check(focused(cands) == seen[-1],
          f"{title}: Shift+Tab goes back to the last control ({label_of(seen[-1])})")
    key("Tab")
    return seen


def main():
    tmp = tempfile.mkdtemp(prefix="mirune_a11y_")
    user, help_dir = os.path.join(tmp, "user"), os.path.join(tmp, "help")
    os.makedirs(os.path.join(user, "log"))
    os.makedirs(help_dir)
    with open(os.path.join(user, "mirune.ini"), "wb") as f:
        f.write(b"taro\r\nsecretpw\r\nm@example.jp\r\nhttp://h.example/\r\n2001/01/10 21:05:33\r\n")
    open(os.path.join(user, "log", "hikoshima.log"), "wb").close()
    # Pages that take every key for themselves, as some pages do.
    page = ("<html><head><title>help</title></head><body><p>BBS text</p>"
            "<a href='#a'>one</a> <a href='#b'>two</a><script>"
            "addEventListener('keydown', e => {e.preventDefault(); e.stopPropagation();}, true)"
            "</script></body></html>")
    for name in ("index.htm", "index2.htm"):
        with open(os.path.join(help_dir, name), "w") as f:
            f.write(page)

    # The accessibility bus and its registry are up before the window
    # starts, so that the window finds them when it registers.
    Atspi.get_desktop(0).get_child_count()
    time.sleep(1)
    host = subprocess.Popen([HOST, user, help_dir + "/"])
    try:
        run(host, user)
    finally:
        if host.poll() is None:
            host.kill()
            host.wait()
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failed", flush=True)
        sys.exit(1)


def run(host, user):
    def find_app():
        d = Atspi.get_desktop(0)
        for i in range(d.get_child_count()):
            a = d.get_child_at_index(i)
            if a is not None and a.get_name() == "a11y_host" and a.get_child_count() > 0:
                return a
        return None

    app = wait_for(find_app, 60)
    check(app is not None, "the window's application is on the accessibility bus")
    if app is None:
        return
    main_win = wait_for(lambda: window(app, "frame", app.get_child_at_index(0).get_name()))
    check(main_win is not None and main_win.get_name().startswith("みるね"), "main window")
    time.sleep(1.5)  # the panes load their pages

    rooms = ["mono熱", "宇部熱", "下熱", "韓熱", "鉄分", "彦熱", "平家物語", "防府熱"]
    rows = [("push button", c, None) for c in ["戻る", "進む", "更新", "リスト", "終了",
                                               "使い方（みるね）", "使い方（チャット）",
                                               "設定", "更新告知", "検索", "読込中止",
                                               "新規投稿", "みるねチャット",
                                               "URLをクリップボードにコピー",
                                               "引用符号［>>］をクリップボードに付加",
                                               "スレッド番号をクリア", "スレッドを表示",
                                               "トップページ", "その他の局"]]
    rows += [("push button", r, None) for r in rooms]
    rows += [
        ("check box", "前回アクセス以降更新分を読み書き対象にする", None),
        ("text", "ページの題名", None),
        ("text", "スレッド番号", None),
        ("text", "のｺﾒﾝﾄがあります", ["のｺﾒﾝﾄがあります"]),
        ("text", "まで既読です", ["まで既読です"]),
        ("text", "前回のアクセスは・・・（修正可）", ["前回のアクセスは・・・（修正可）"]),
        ("text", "このパソコンのIPアドレス", None),
        ("progress bar", "読み込みの進み具合", None),
        ("image", "更新告知 監視中", None),
    ]
    rows += [("image", r + " 新着なし", None) for r in rooms]
    # The numbered radio buttons carry their programme's name (the label
    # beside each).
    nodes = list(walk(main_win))
    digits = [n for n in nodes if n.get_role_name() == "push button"
              and n.get_child_count() == 1
              and n.get_child_at_index(0).get_name() in list("012346789")]
    check(len(digits) == 9, f"nine numbered radio buttons ({len(digits)})")
    for d in digits:
        by = labelled_by(d)
        check(by is not None and d.get_name().endswith(by[0]),
              f"radio button {d.get_child_at_index(0).get_name()} named by its programme "
              f"('{d.get_name()}', labelled by {by})")
    check_table(main_win, rows, "main window")
    room_button = [n for n in nodes if n.get_role_name() == "push button"
                   and n.get_name() == "mono熱"]
    check(bool(room_button) and room_button[0].get_description() == "新着なし",
          "a room button tells its mark (description 新着なし)")
    panes = [n for n in nodes if n.get_name() in ("メインの画面", "下の画面")]
    check(len(panes) == 2, "both panes are named")
    print("info the panes' pages expose "
          f"{sum(p.get_child_count() for p in panes)} accessible children", flush=True)

    # Keyboard: Tab through every control and back, F6 through the panes.
    tab_walk(main_win, "main window", "戻る")
    main_controls = controls(main_win)
    before = focused(main_controls)
    key("F6")
    check(has(panes[0], Atspi.StateType.FOCUSED) or focused(main_controls) is None,
          "F6 moves into the main pane")
    check(focused(main_controls) is None, "F6: no control keeps the focus")
    key("Tab")
    check(focused(main_controls) is None, "Tab inside the main pane stays in its page")
    key("F6")
    check(has(panes[1], Atspi.StateType.FOCUSED) or focused(main_controls) is None,
          "F6 moves on to the lower pane")
    key("F6")
    check(focused(main_controls) == before,
          f"F6 comes back to the control left ({label_of(focused(main_controls))})")
    key("shift+F6")
    key("shift+F6")
    key("shift+F6")
    check(focused(main_controls) == before, "Shift+F6 cycles the other way round")

    # The settings dialog, opened through its button's action.
    settings = [n for n in nodes if n.get_role_name() == "push button" and n.get_name() == "設定"]
    settings[0].do_action(0)
    dialog = wait_for(lambda: window(app, "dialog", "設定"))
    check(dialog is not None, "the settings window is a dialog named 設定")
    if dialog is not None:
        time.sleep(0.5)
        check_table(dialog, [
            ("push button", "保存して閉じる", None),
            ("push button", "保存せずに閉じる", None),
            ("text", "名前", ["名前"]),
            ("password text", "削除PWD", ["削除PWD"]),
            ("text", "アドレス", ["アドレス"]),
            ("text", "URL", ["URL"]),
        ], "settings dialog")
        tab_walk(dialog, "settings dialog", "保存して閉じる",
                 ["保存して閉じる", "保存せずに閉じる", "名前", "削除PWD", "アドレス", "URL"])
        key("Escape")
        check(wait_for(lambda: window(app, "dialog", "設定") is None, 5) is not None,
              "Esc closes the settings dialog")

    chat = [n for n in nodes if n.get_role_name() == "push button"
            and n.get_name() == "みるねチャット"]
    chat[0].do_action(0)
    chat_win = wait_for(lambda: window(app, "frame", "みるねチャット"))
    check(chat_win is not None, "the chat window opens")
    if chat_win is not None:
        time.sleep(0.5)
        check_table(chat_win, [
            ("text", "相手のIPアドレスを入力", ["相手のIPアドレスを入力"]),
            ("check box", "先に声を掛ける人がチェックしてください↑",
             ["先に声を掛ける人がチェックしてください↑"]),
            ("push button", "接続", None),
            ("list", "受け取ったメッセージ", None),
            ("push button", "受け取ったメッセージのクリア", None),
            ("push button", "送るメッセージのクリア", None),
            ("text", "相手に送るメッセージ（リターンで送信します）",
             ["相手に送るメッセージ（リターンで送信します）"]),
            ("push button", "チャット終了", None),
        ], "chat window")
        tab_walk(chat_win, "chat window", "相手のIPアドレスを入力",
                 ["相手のIPアドレスを入力", "先に声を掛ける人がチェックしてください↑", "接続",
                  "受け取ったメッセージ", "受け取ったメッセージのクリア", "送るメッセージのクリア",
                  "相手に送るメッセージ（リターンで送信します）", "チャット終了"])
        key("ctrl+w")
        check(wait_for(lambda: window(app, "frame", "みるねチャット") is None, 5) is not None,
              "Ctrl+W ends the chat")

    # A key of the window reaches it while a page that takes every key has
    # the focus: Ctrl+Q ends the reader (and saves the settings file).
    time.sleep(0.5)
    key("F6")
    check(focused(main_controls) is None, "the main pane has the focus")
    key("ctrl+q")
    try:
        code = host.wait(timeout=15)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, f"Ctrl+Q from inside the page ends the reader (exit {code})")
    with open(os.path.join(user, "mirune.ini"), "rb") as f:
        last = f.read().split(b"\r\n")[4]
    check(last != b"2001/01/10 21:05:33", f"the settings file took the closing time ({last})")


if __name__ == "__main__":
    main()
