#!/usr/bin/python3
"""The editor as a screen reader meets it: the real program, its accessibility bridge on the
session bus, read and driven from outside through AT-SPI only.

Run inside a private session bus and X server (CTest does):
    tests/ui/with-xvfb.sh dbus-run-session -- /usr/bin/python3 atspi_tree.py build/app/orvedit

It opens a savestate through File, Open and the open-file dialog, shows character 1, the spells
and equipment window and the inventory, and checks the names and roles an assistive tool reads:
every drop-down named after its row whatever it shows, frames by their own captions, captions
as their fields' labels and no "/" or bare "Slot 2 :" as one, every window a window, the panels
and the spells and equipment window announced as they are shown and hidden, and item labels
that take the focus, toggle through their action and say whether the item is owned. The save
prompt is a dialog that carries its question. It ends the program through File, Exit and "No".
"""

import collections
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
import savestate_facts  # noqa: E402  the party the widget tests open too

failures = []
editor = None  # the program's process


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if editor is not None and editor.poll() is not None:
            raise AssertionError("the program ended (%d) before %s" % (editor.returncode, what))
        found = find()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError("gave up waiting for " + what)


def savestate():
    """1008 bytes, zeros but the party of tests/data/party.txt: all within limits."""
    return bytes(savestate_facts.party(bytearray(1008)))


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name):
    for accessible in descendants(root):
        if accessible.getRole() == role and accessible.name == name:
            return accessible
    return None


def window(app, name):
    for top in app:
        if top is not None and top.name == name and top.getState().contains(
            pyatspi.STATE_SHOWING
        ):
            return top
    return None


def act(accessible, opens_modal=False):
    """Invokes the first action. Qt answers only once the action has run, and an action that
    opens a modal dialog runs until that dialog closes: that call times out while the program
    goes on, and the dialog is there to be read and used."""
    if opens_modal:
        Atspi.set_timeout(500, 500)
    try:
        accessible.queryAction().doAction(0)
    except GLib.Error as error:
        if not opens_modal or "Did not receive a reply" not in str(error):
            raise
    finally:
        Atspi.set_timeout(3000, 3000)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def menu_item(app, name):
    main = window(app, "Orvane Savestate Editor")
    return find(main, pyatspi.ROLE_MENU_ITEM, name)


def fresh(accessible):
    accessible.clear_cache()
    return accessible


# (name, role, showing) of every object:state-changed:showing event received, in order.
showing_events = []


def on_showing(event):
    try:
        showing_events.append((event.source.name, event.source.getRole(), event.detail1 == 1))
    except GLib.Error:
        showing_events.append((None, None, event.detail1 == 1))


def take_showing(*wanted, seconds=5.0):
    """The showing events received until every one of `wanted` has come (or `seconds` have
    passed); they are delivered through the main loop, which nothing else here runs."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not all(w in showing_events for w in wanted):
        while context.iteration(False):
            pass
        time.sleep(0.02)
    taken = list(showing_events)
    showing_events.clear()
    return taken


# (event type, source name, role, showing) of every object event while `recording` holds.
object_events = []
recording = [False]


def on_object_event(event):
    if not recording[0]:
        return
    try:
        source = event.source
        showing = source.getState().contains(pyatspi.STATE_SHOWING)
        object_events.append((event.type, source.name, source.getRoleName(), showing))
    except GLib.Error:
        object_events.append((event.type, None, None, False))


def record_events(do, quiet=1.0, seconds=20.0):
    """The object events that `do` causes: those received until none has come for `quiet`
    seconds."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass
    object_events.clear()
    recording[0] = True
    do()
    deadline = time.monotonic() + seconds
    last, seen = time.monotonic(), 0
    while time.monotonic() < deadline and time.monotonic() - last < quiet:
        while context.iteration(False):
            pass
        if len(object_events) != seen:
            last, seen = time.monotonic(), len(object_events)
        time.sleep(0.02)
    recording[0] = False
    taken = list(object_events)
    object_events.clear()
    return taken


def unseen(events):
    """The events of controls that are not on screen, their own hiding left out."""
    return [
        e for e in events
        if not e[3] and not (e[0].startswith("object:state-changed:showing")
                             or e[0].startswith("object:state-changed:visible"))
    ]


WORD_START = pyatspi.TEXT_BOUNDARY_WORD_START


def check_text_requests(root, where):
    """What a screen reader asks of each text field as the caret moves, at every offset, the
    end of the text included: each comes back (a field that hangs leaves every later call
    unanswered), with the field's own text, and the attribute runs cover the whole text."""
    fields = [
        a for a in descendants(root)
        if a.getRole() == pyatspi.ROLE_TEXT and a.getState().contains(pyatspi.STATE_SHOWING)
    ]
    check(fields, "%s has text fields" % where)
    short_runs = []
    for field in fields:
        text = field.queryText()
        whole = text.getText(0, -1)
        length = text.characterCount
        try:
            for offset in range(length + 1):
                for boundary in (pyatspi.TEXT_BOUNDARY_CHAR, WORD_START,
                                 pyatspi.TEXT_BOUNDARY_WORD_END,
                                 pyatspi.TEXT_BOUNDARY_LINE_START):
                    for ask in (text.getTextAtOffset, text.getTextBeforeOffset,
                                text.getTextAfterOffset):
                        unit, start, end = ask(offset, boundary)
                        if start >= 0 and unit != whole[start:end]:
                            check(False, "%r at %d: %r is not %r[%d:%d]"
                                  % (field.name, offset, unit, whole, start, end))
                for granularity in (pyatspi.TEXT_GRANULARITY_CHAR,
                                    pyatspi.TEXT_GRANULARITY_WORD,
                                    pyatspi.TEXT_GRANULARITY_LINE):
                    try:
                        text.getStringAtOffset(offset, granularity)
                    except GLib.Error as error:
                        # A bridge without the call answers at once that it has none.
                        if "Did not receive a reply" in str(error):
                            raise
                _, start, end = text.getAttributeRun(offset, False)
                if (start, end) != (0, length):
                    short_runs.append("%s at %d: %d-%d" % (field.name, offset, start, end))
        except GLib.Error as error:
            raise AssertionError("%r (%r) did not answer: %s" % (field.name, whole, error))
    check(not short_runs, "%s: attribute runs cover each text: %s" % (where, short_runs[:5]))


def labels_of(accessible):
    """The names of what labels `accessible`, its own ancestors left out (Qt counts the frame
    a field lies in as a label, and screen readers drop it)."""
    ancestors = set()
    parent = accessible.parent
    while parent is not None:
        ancestors.add(parent)
        parent = parent.parent
    return [
        target.name
        for relation in accessible.getRelationSet()
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
        for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
        if target not in ancestors
    ]


def main():
    program = sys.argv[1]
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "party.sav")
    with open(path, "wb") as file:
        file.write(savestate())

    environment = dict(
        os.environ,
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        QT_QPA_PLATFORM="xcb",
        QT_QPA_PLATFORMTHEME="",  # Qt's own file dialog, with no desktop portal
    )
    global editor
    process = editor = subprocess.Popen([program], env=environment)
    try:
        run(process, path)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    if failures:
        print(len(failures), "checks failed")
        return 1
    print("all checks passed")
    return 0


def run(process, path):
    def the_app():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid:
                return app
        return None

    app = wait_for(the_app, "the editor on the accessibility bus")
    Atspi.set_timeout(3000, 3000)  # milliseconds for a call, and for an answer at start
    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    # A screen reader listens to every object event (Orca does), and the program then sends
    # them all.
    every_event = Atspi.EventListener.new(on_object_event)
    every_event.register("object:")
    check(app.name == "ORVEDIT", "the application is named ORVEDIT, not " + repr(app.name))
    main = wait_for(lambda: window(app, "Orvane Savestate Editor"), "the main window")
    check(main.getRole() == pyatspi.ROLE_FRAME, "the main window is a frame")

    # File, Open, and the open-file dialog, as a screen reader's user goes through them.
    act(menu_item(app, "Open"), opens_modal=True)
    dialog = wait_for(lambda: window(app, "Choose a ORV savestate to edit."), "the file dialog")
    check(dialog.getRole() == pyatspi.ROLE_DIALOG, "the open-file dialog is a dialog")
    name_field = wait_for(
        lambda: find(dialog, pyatspi.ROLE_TEXT, "File name:")
        or next(
            (
                a
                for a in descendants(dialog)
                if a.getRole() == pyatspi.ROLE_TEXT
                and a.getState().contains(pyatspi.STATE_EDITABLE)
                and a.getState().contains(pyatspi.STATE_SHOWING)
            ),
            None,
        ),
        "the dialog's file name field",
    )
    name_field.queryEditableText().setTextContents(path)
    act(wait_for(lambda: find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Open"), "the Open button"))
    wait_for(lambda: window(app, "Choose a ORV savestate to edit.") is None, "the dialog to close")
    # The keyboard is back on the main window, and a screen reader hears where it is.
    try:
        wait_for(lambda: fresh(main).getState().contains(pyatspi.STATE_ACTIVE), "", seconds=5)
    except AssertionError:
        check(False, "the main window is active again after Open")

    take_showing(seconds=0.2)
    # The first view after an Open also fills the hidden spells and equipment window: a screen
    # reader would work through every event of its drop-downs before reading the view.
    events = record_events(lambda: act(menu_item(app, "Character 1")))
    check(events, "the first view sends events")
    check(
        not unseen(events),
        "the first view sends events only for controls on screen: %d of %d are not: %s"
        % (len(unseen(events)), len(events),
           sorted(collections.Counter((e[0], e[2]) for e in unseen(events)).items())),
    )
    character = wait_for(
        lambda: find(main, pyatspi.ROLE_PANEL, "Character 1"), "the character panel"
    )
    events = take_showing(
        ("Character 1", pyatspi.ROLE_PANEL, True), ("Maximum HP", pyatspi.ROLE_TEXT, True)
    )
    check(
        ("Character 1", pyatspi.ROLE_PANEL, True) in events,
        "the character panel says it is shown: %s" % events[-3:],
    )
    check(
        ("Maximum HP", pyatspi.ROLE_TEXT, True) in events,
        "the fields in it say they are shown too",
    )

    # The maximum fields are read by their own names: no "/" labels them.
    for name in ["Maximum HP", "Level 1 maximum magic points", "Level 8 maximum magic points"]:
        field = find(character, pyatspi.ROLE_TEXT, name)
        check(field is not None, "a text field named %r" % name)
        if field is not None:
            check(labels_of(field) == [], "%r is labelled by nothing: %s" % (name, labels_of(field)))
    current = find(character, pyatspi.ROLE_TEXT, "Current HP")
    check(
        current is not None and labels_of(current) == ["Current HP :"],
        "Current HP is labelled by its caption",
    )
    panels = {a.name for a in descendants(character) if a.getRole() == pyatspi.ROLE_PANEL}
    check(
        panels == {"Personal Info", "Current Status"},
        "the character panel's frames are named by their own captions: %s" % sorted(panels),
    )

    def combo(root, name, shows):
        box = find(root, pyatspi.ROLE_COMBO_BOX, name)
        check(box is not None, "a combo box named %r" % name)
        if box is None:
            return
        edits = [a for a in descendants(box) if a.getRole() == pyatspi.ROLE_TEXT]
        check(
            len(edits) == 1 and text_of(edits[0]) == shows,
            "%r shows %r: %r" % (name, shows, [text_of(e) for e in edits]),
        )
        return box

    check_text_requests(character, "the character panel")
    class_box = combo(main, "Class", "FIGHTER")
    combo(main, "Condition", "Normal")
    boxes = [a for a in descendants(main) if a.getRole() == pyatspi.ROLE_COMBO_BOX]
    check(len(boxes) == 2, "the main window has two drop-downs, found %d" % len(boxes))
    if class_box is not None:
        labels = [
            target.name
            for relation in class_box.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
        ]
        check("Class :" in labels, "Class is labelled by its caption: %s" % labels)

    act(find(main, pyatspi.ROLE_PUSH_BUTTON, "Spells and Equipment"))
    equipment = wait_for(lambda: window(app, "Spells and Equipment"), "spells and equipment")
    events = take_showing(("Spells and Equipment", pyatspi.ROLE_FRAME, True))
    check(
        ("Spells and Equipment", pyatspi.ROLE_FRAME, True) in events,
        "spells and equipment says it is shown: %s" % events[-3:],
    )
    check(
        equipment.description == "Character 1",
        "spells and equipment says whose they are: %r" % equipment.description,
    )
    check(
        equipment.getRole() == pyatspi.ROLE_FRAME,
        "spells and equipment is a window, not a %s" % equipment.getRoleName(),
    )
    shown = {
        "Weapon slot 1": "Large Knife",
        "Weapon slot 2": "*Empty*",
        "Armour slot 1": "Ribbon",
        "Armour slot 2": "Cloth",
        "Level 1 spell 1": "CURE",
        "Level 3 spell 2": "HRM2",
        "Level 8 spell 3": "*NONE*",
    }
    for name, text in shown.items():
        box = combo(equipment, name, text)
        # "Slot 2 :" alone does not say whose slot: the drop-down is read by its own name.
        if box is not None and not name.startswith("Level"):
            check(labels_of(box) == [], "%r is labelled by nothing: %s" % (name, labels_of(box)))
    check_text_requests(equipment, "spells and equipment")
    boxes = [a for a in descendants(equipment) if a.getRole() == pyatspi.ROLE_COMBO_BOX]
    check(len(boxes) == 32, "spells and equipment has 32 drop-downs, found %d" % len(boxes))
    check(
        all(text_of(next(a for a in descendants(b) if a.getRole() == pyatspi.ROLE_TEXT)) != b.name
            for b in boxes),
        "no drop-down is named after what it shows",
    )
    panels = {a.name for a in descendants(equipment) if a.getRole() == pyatspi.ROLE_PANEL}
    check(
        {"Weapons", "Armour", "Spells"} <= panels,
        "the equipment frames are named by their captions: %s" % sorted(panels),
    )
    act(find(equipment, pyatspi.ROLE_PUSH_BUTTON, "Close"))
    wait_for(lambda: window(app, "Spells and Equipment") is None, "spells and equipment to hide")
    events = take_showing(("Spells and Equipment", pyatspi.ROLE_FRAME, False))
    check(
        ("Spells and Equipment", pyatspi.ROLE_FRAME, False) in events,
        "spells and equipment says it is hidden: %s" % events[-3:],
    )

    # The inventory: an item label is a check box that toggles through its action.
    act(menu_item(app, "Inventory"))
    inventory = wait_for(lambda: find(main, pyatspi.ROLE_PANEL, "Inventory"), "the inventory")
    shown_and_hidden = [
        (("Inventory", pyatspi.ROLE_PANEL, True), "the inventory says it is shown"),
        (("CANOE", pyatspi.ROLE_CHECK_BOX, True), "its item labels say they are shown"),
        (("Character 1", pyatspi.ROLE_PANEL, False), "the character panel says it is hidden"),
    ]
    events = take_showing(*(want for want, _ in shown_and_hidden))
    for want, what in shown_and_hidden:
        check(want in events, "%s: %s" % (what, [e for e in events if e[1] == pyatspi.ROLE_PANEL]))
    states = fresh(inventory).getState()
    check(
        states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE),
        "the inventory is showing and visible",
    )
    check(
        not fresh(character).getState().contains(pyatspi.STATE_SHOWING),
        "the character panel is not showing behind it",
    )
    items = [a for a in descendants(inventory) if a.getRole() == pyatspi.ROLE_CHECK_BOX]
    check(
        len(items) == 21 and all(a.getState().contains(pyatspi.STATE_FOCUSABLE) for a in items),
        "the 21 item labels take the focus: %d" % len(items),
    )
    panels = {a.name for a in descendants(inventory) if a.getRole() == pyatspi.ROLE_PANEL}
    check(
        panels == {"Money", "Orbs", "Items", "Special Items"},
        "the inventory's frames are named by their own captions: %s" % sorted(panels),
    )
    herb = find(inventory, pyatspi.ROLE_CHECK_BOX, "HERB")
    check(herb is not None, "HERB is read as a check box")
    if herb is not None:
        check(herb.description == "missing", "HERB says missing: %r" % herb.description)
        check(not herb.getState().contains(pyatspi.STATE_CHECKED), "HERB is not ticked")
        check(herb.getState().contains(pyatspi.STATE_FOCUSABLE), "HERB takes the focus")
        action = herb.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check(names == ["Toggle"], "HERB offers one toggle action: %s" % names)
        act(herb)
        time.sleep(0.2)
        fresh(herb)
        check(herb.description == "owned", "HERB says owned once toggled: %r" % herb.description)
        check(herb.getState().contains(pyatspi.STATE_CHECKED), "HERB is ticked once toggled")
        crown = find(inventory, pyatspi.ROLE_CHECK_BOX, "CROWN")
        check(crown is not None and crown.description == "owned", "CROWN stays owned")

    # File, Exit: the save prompt is a dialog that says what it asks; "No" ends the program.
    act(menu_item(app, "Exit"))
    prompt = wait_for(lambda: window(app, "Are you sure?"), "the save prompt")
    check(
        prompt.getRole() == pyatspi.ROLE_DIALOG,
        "the save prompt is a dialog, not a %s" % prompt.getRoleName(),
    )
    question = (
        "If you quit now you will lose all of your work! Do you want to save your changes?"
    )
    # A screen reader speaks a dialog's labels that label nothing with it: the question.
    labels = [a for a in descendants(prompt) if a.getRole() == pyatspi.ROLE_LABEL]
    check(
        " ".join(a.name for a in labels) == question
        and not any(a.getRelationSet() for a in labels),
        "the prompt's question is in labels that label no button: %s" % [a.name for a in labels],
    )
    global editor
    editor = None  # it is to end now
    act(find(prompt, pyatspi.ROLE_PUSH_BUTTON, "No"))
    try:
        code = process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "the program ended with 0 after No: %r" % code)


if __name__ == "__main__":
    sys.exit(main())
