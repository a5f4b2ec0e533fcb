/*
 * Turns the result of a failed open or save into the text shown to the user. A constant table
 * holds one row of untranslated sentences for each outcome. IoMessage finds the row by the
 * outcome's number, lets Wording choose the sentence for the step, translates it and fills in the
 * path and details. For rows marked as possibly leaving a partly written file it adds WhatIsLeft,
 * which reads from the result what was and was not put back. The lookup depends on the table's
 * order, so that order is checked at compile time.
 */
#include "ui/main/iomessages.h"

#include <QCoreApplication>
#include <QLatin1Char>
#include <QStringList>
#include <system_error>
#include <vector>

using codec::IoError;

namespace ui {

namespace {

// The translation context of every text below.
class IoMessages {
    // The context name must stay equal to the first argument of the QT_TRANSLATE_NOOP entries
    // below. tr() looks a text up by context and source text, so under another name the rows would
    // be shown untranslated.
    Q_DECLARE_TR_FUNCTIONS(IoMessages)
};

// Whole sentences for each step, so that a translation can word each as a whole.
// clang-format off
constexpr IoText kTexts[] = {
    {IoError::NoPath, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "No savestate file was chosen."),
     QT_TRANSLATE_NOOP("IoMessages", "No savestate file is open, so there is nothing to save.")},
    {IoError::NameNotText, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "The name \"%1\" is not stored as valid text, so it cannot be passed on exactly and the file was not opened. Rename it and try again."),
     QT_TRANSLATE_NOOP("IoMessages", "The name \"%1\" is not stored as valid text, so it cannot be passed on exactly. Nothing was saved.")},
    {IoError::Missing, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" does not exist."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" does not exist, so nothing was saved.")},
    {IoError::Folder, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "\"%1\" is a folder, not a savestate file."),
     QT_TRANSLATE_NOOP("IoMessages", "\"%1\" is a folder, not a savestate file, so nothing was saved.")},
    {IoError::NotRegular, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "\"%1\" is not a regular file, so it cannot be a savestate."),
     QT_TRANSLATE_NOOP("IoMessages", "\"%1\" is not a regular file, so it cannot be a savestate. Nothing was saved.")},
    {IoError::SystemFile, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "\"%1\" is a file of the operating system's kernel, not a savestate file, so it was not opened."),
     QT_TRANSLATE_NOOP("IoMessages", "\"%1\" is a file of the operating system's kernel, not a savestate file, so nothing was saved.")},
    {IoError::OpenFailed, IoDetail::Reason,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be opened for reading: %2."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be opened for writing: %2. Nothing was saved.")},
    {IoError::ExamineFailed, IoDetail::Reason,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be examined: %2."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be examined: %2. Nothing was saved.")},
    {IoError::TooShort, IoDetail::Size,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" is %2 long; a savestate has at least %3, so it is not a savestate this editor can read."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" is %2 long; a savestate has at least %3, so nothing was saved.")},
    {IoError::SizeNotReported, IoDetail::Size,
     QT_TRANSLATE_NOOP("IoMessages", "The system reports a size of %2 for the file \"%1\", yet more can be read from it, so it is not a savestate this editor can read."),
     nullptr},
    {IoError::EndedEarly, IoDetail::Size,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" ended after %2 while it was being read; a savestate has at least %3."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" ended after %2 while it was being checked before saving, so nothing was saved.")},
    {IoError::ChangedSize, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" changed its size while it was being read, so it was not opened. Try again once no other program is writing it."),
     nullptr},
    {IoError::ReadFailed, IoDetail::Reason,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be read: %2."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be read before saving: %2. Nothing was saved.")},
    {IoError::ReadOnly, IoDetail::None, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" is read-only, so nothing was saved.")},
    {IoError::AnotherFile, IoDetail::None, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "\"%1\" is no longer the file that was opened: another file has taken its place. Nothing was saved; open it again to edit the file that is there now.")},
    {IoError::Locked, IoDetail::None, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "Another editor is saving the file \"%1\" and kept it locked, so nothing was saved. Try again in a moment.")},
    {IoError::LockFailed, IoDetail::Reason, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be locked for saving: %2. Nothing was saved.")},
    {IoError::ChangedUnderneath, IoDetail::None, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "Another program has changed the file \"%1\" since it was opened or last saved, so nothing was saved. Open it again to see the new contents.")},
    {IoError::WriteFailed, IoDetail::Reason, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be written: %2."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be written: the system did not take the bytes."),
     true},
    {IoError::SyncFailed, IoDetail::Reason, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be saved to disk: %2."), nullptr, true},
    {IoError::CloseFailed, IoDetail::Reason, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be closed after saving: %2."), nullptr, true},
    {IoError::CutShort, IoDetail::Size, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" was cut short to %2 while it was being saved, so saving stopped."), nullptr, true},
    {IoError::NoLongerThere, IoDetail::None, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" was renamed, replaced or removed while it was being saved, so the save may not have reached the savestate. Open it again to see what it holds.")},
    {IoError::ChangedWhileSaving, IoDetail::None, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "Another program changed the file \"%1\" while it was being saved, so it may hold part of each program's changes. Open it again to see what it holds.")},
    {IoError::Nameless, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" has been removed from every folder, so it was not opened."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" has been removed from every folder, so nothing was saved.")},
    {IoError::CannotReopen, IoDetail::None,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be opened for reading: the editor opens the file it has checked through /proc, which is not mounted."),
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" could not be opened for writing: the editor opens the file it has checked through /proc, which is not mounted. Nothing was saved.")},
    {IoError::GrewBack, IoDetail::SizeAndZeros, nullptr,
     QT_TRANSLATE_NOOP("IoMessages", "The file \"%1\" was cut short while it was being saved, and the save's next write made it %2 long again, with zeros in bytes %3, so saving stopped."), nullptr, true},
};
// clang-format on

// Row n words outcome n + 1, so a row cannot be found under another outcome.
constexpr bool EveryOutcomeInOrder() {
    // Starts at 1 because None has no row: NoPath must have the value 1 and sits at index 0.
    std::size_t next = 1;
    for (const IoText& row : kTexts) {
        // A row also needs at least one of its two step texts. Wording falls back from one to the
        // other, so with both null it would hand a null pointer to tr().
        if (static_cast<std::size_t>(row.kind) != next++ || (!row.open && !row.save)) {
            return false;
        }
    }
    // Catches rows missing at the end, which the loop alone would not notice. GrewBack stands for
    // the last outcome here, so an outcome added after it has to take its place in this line.
    return next == static_cast<std::size_t>(IoError::GrewBack) + 1;
}
// Changing the order of the enum or of the table without the other stops the build here, instead
// of giving the user another outcome's message.
static_assert(EveryOutcomeInOrder());

QString Bytes(long long count) {
    // Only a count of exactly 1 takes the singular; 0 reads "0 bytes".
    return count == 1 ? IoMessages::tr("1 byte") : IoMessages::tr("%1 bytes").arg(count);
}

QString Stretches(const std::vector<codec::ByteRange>& ranges) {
    QStringList each;
    for (const codec::ByteRange& range : ranges) {
        // end() lies one past the last byte, while the text names the last byte itself: offset 100
        // with end() 104 reads "100 to 103".
        each << IoMessages::tr("%1 to %2").arg(range.offset).arg(range.end() - 1);
    }
    return each.join(IoMessages::tr(", "));
}

// After a failed write, sync or close: what the file holds now, and "as it was before" only
// when every byte is.
QString WhatIsLeft(const codec::IoResult& result) {
    // Ends up with one or two sentences: the bytes of another program, if there are some, then
    // exactly one from the chain below.
    QStringList told;
    if (!result.others.empty()) {
        told << IoMessages::tr("Bytes %1 hold what another program wrote there while the file "
                               "was being saved, and were left as it wrote them.")
                    .arg(Stretches(result.others));
    }
    // A failed restore may come without a list of bytes. Then no place can be named, and the text
    // only warns that part of the changes may remain.
    if (!result.restored) {
        told << (result.stillNew.empty()
                     ? IoMessages::tr("It could not be put back as it was before, so it may hold "
                                      "part of the changes.")
                     : IoMessages::tr("Bytes %1 still hold the new values: they could not be put "
                                      "back.")
                           .arg(Stretches(result.stillNew)));
    } else if (!told.isEmpty()) {
        // A sentence already in the list means that another program's bytes are in the file, so
        // only the other fields can be said to be back.
        told << IoMessages::tr("Every other field it had written was put back.");
    } else if (result.zeroed.width > 0) {
        // A zeroed stretch rules out the last sentence of this chain even after a full restore, so
        // it is tested before it.
        told << IoMessages::tr(
            "Every field it had written was put back, but the file is not as it was before.");
    } else if (result.earlierFailure) {
        // Here the restore led back to a state that already held part of an earlier save's
        // changes, so calling the file unchanged would mislead.
        told << IoMessages::tr("Nothing more was saved: the file is as the earlier failed save "
                               "left it, with part of the changes.");
    } else {
        // Reached only with no bytes of another program, a full restore, no zeroed stretch and no
        // earlier failure. A new way for the file to differ needs its own branch above this one.
        told << IoMessages::tr("Nothing was saved: the file is as it was before.");
    }
    return told.join(QLatin1Char(' '));
}

const char* Wording(const IoText& row, const codec::IoResult& result, IoStep step) {
    // With error 0 there is no reason to name, and the system's message for 0 would not describe a
    // failure. WriteFailed is the row with such a text, which has no %2, so IoMessage fills in the
    // path alone.
    if (step == IoStep::Save && row.saveWithoutReason && result.error == 0) {
        return row.saveWithoutReason;
    }
    const char* wanted = step == IoStep::Open ? row.open : row.save;
    // An open that ends in ReadOnly, for example, has no open text and gets the save sentence. The
    // compile-time check ensures that the other text exists.
    return wanted ? wanted : step == IoStep::Open ? row.save : row.open;
}

} // namespace

// The span views the constant table, so it stays valid for the whole run. Its texts are the source
// strings, untranslated and with their placeholders unfilled.
std::span<const IoText> IoTexts() {
    return kTexts;
}

QString IoMessage(const codec::IoResult& result, IoStep step) {
    // Has to come before the lookup, since None has no row to find.
    if (result.kind == IoError::None) {
        return {};
    }
    // NoPath is 1 and finds row 0; GrewBack is 27 and finds the last row, 26.
    const IoText& row = kTexts[static_cast<std::size_t>(result.kind) - 1];
    // The placeholders are looked for in the translated text, so a translation has to keep the
    // same ones as its source.
    const QString text = IoMessages::tr(Wording(row, result, step));
    // Read as UTF-8: bytes that are not valid, as a NameNotText path may have, show as replacement
    // characters.
    const QString path = QString::fromStdString(result.path);
    QString message = text;
    if (!text.contains(QLatin1String("%2"))) {
        // A text with no placeholder (nothing was chosen) is left as it is.
        message = text.contains(QLatin1String("%1")) ? text.arg(path) : text;
    } else {
        // The row's detail decides what %2 means; a row whose text has %2 must therefore not be
        // left at None, or it would show the message of an error number.
        const QString detail =
            row.detail == IoDetail::Size || row.detail == IoDetail::SizeAndZeros
                ? Bytes(result.size)
                : QString::fromStdString(std::generic_category().message(result.error));
        const QString third = row.detail == IoDetail::SizeAndZeros
                                  ? Stretches({result.zeroed})
                                  : Bytes(static_cast<long long>(codec::kMinimumFileSize));
        // All values go in with one call, so a path that itself contains "%2" is not filled in a
        // second time, as it would be with chained calls. The test for %3 keeps Qt from warning
        // about an argument without a place, as in EndedEarly's save text.
        message = text.contains(QLatin1String("%3")) ? text.arg(path, detail, third)
                                                     : text.arg(path, detail);
    }
    // Rows with this mark do not say themselves whether anything was saved, because the added
    // sentences do.
    return row.tellsWhatIsLeft ? message + QLatin1Char(' ') + WhatIsLeft(result) : message;
}

} // namespace ui
