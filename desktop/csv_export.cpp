#include "desktop/csv_export.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <optional>

#include "desktop/translations.h"
#include "engine/tape/tape_csv.h"

namespace zandrel::gui {

namespace {

// The folder of the last file saved, for the next dialog of the session.
QString& lastFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

}  // namespace

void saveHistoryAsCsv(QWidget* parent, MessagePort& messages, const Tape& tape) {
    QFileDialog dialog(parent, translated(QT_TRANSLATE_NOOP("Zandrel", "Save History as CSV")), lastFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({translated(QT_TRANSLATE_NOOP("Zandrel", "CSV files (*.csv)")),
                           translated(QT_TRANSLATE_NOOP("Zandrel", "All files (*)"))});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("history.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    lastFolder() = QFileInfo(path).absolutePath();
    if (const std::optional<Message> failed = writeTapeCsv(QFile::encodeName(path).toStdString(), tape))
        messages.showMessage(*failed);
}

}  // namespace zandrel::gui
