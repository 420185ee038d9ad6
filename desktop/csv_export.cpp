/*
 * Asks where to save the history and writes it there as a whole or not at all. The dialog yields a
 * path, the writer returns an empty string for success or the reason for failure, and only a
 * failure is shown to the user. The last folder is kept in memory, not stored.
 */
#include "desktop/csv_export.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include "desktop/translations.h"
#include "desktop/window_kind.h"

namespace zandrel::gui {

namespace {

// The folder of the last file saved, for the next dialog of the session.
QString& lastFolder() {
    // Set to the home folder on the first call; callers assign through the returned reference.
    static QString folder = QDir::homePath();
    return folder;
}

}  // namespace

QString writeReplacing(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Without the fallback, a folder that refuses a temporary file makes open fail instead of
    // overwriting the old file in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // The reason is taken before cancelling, as later calls may change it. After
        // cancelWriting, commit discards the temporary file and leaves the old one untouched.
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

void saveHistoryAsCsv(QWidget* parent, const std::string& csv) {
    QFileDialog dialog(parent, translated(QT_TRANSLATE_NOOP("Zandrel", "Save History as CSV")), lastFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({translated(QT_TRANSLATE_NOOP("Zandrel", "CSV files (*.csv)")),
                           translated(QT_TRANSLATE_NOOP("Zandrel", "All files (*)"))});
    // A name typed without an extension gets one: "june" becomes "june.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("history.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    // Remembered before writing, so a failed save also reopens in this folder.
    lastFolder() = QFileInfo(path).absolutePath();
    const QString reason = writeReplacing(path, QByteArray::fromStdString(csv));
    if (reason.isEmpty()) return;
    // Both values go in through one arg call, so a "%2" within the path is not replaced.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zandrel"),
                    translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history to %1: %2"))
                        .arg(QDir::toNativeSeparators(path), reason),
                    QMessageBox::Ok, parent);
    declareWindowKind(&box, WindowKind::MessageBox);
    box.exec();
}

}  // namespace zandrel::gui
