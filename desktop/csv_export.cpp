#include "desktop/csv_export.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QSettings>

#include <optional>

#include "desktop/translations.h"
#include "engine/tape/tape_csv.h"

namespace zandrel::gui {

namespace {

// Icons and type names by a file's name alone. Qt's own provider reads the
// first bytes of every file it lists to tell its type, in the window's
// thread: a file that never answers (/proc/kmsg, for root) would hold the
// program for good.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir()) return icon(QAbstractFileIconProvider::Folder);
        const QIcon themed = QIcon::fromTheme(typeByName(info).iconName());
        return themed.isNull() ? icon(QAbstractFileIconProvider::File) : themed;
    }

    QString type(const QFileInfo& info) const override {
        // Folders, links and devices are told apart without reading them.
        if (!info.isFile()) return QFileIconProvider::type(info);
        const QMimeType mime = typeByName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    static QMimeType typeByName(const QFileInfo& info) {
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

// Qt's file dialog keeps its recent folders, side bar and column widths in
// the user's QtProject.conf; this program writes no file but its own
// settings and the files the user saves. The path is a file, so no folder
// can be made there and nothing is read or written.
void keepTheDialogsStateOut() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace

std::optional<std::filesystem::path> chooseCsvFile(QWidget* parent, QString& folder) {
    keepTheDialogsStateOut();
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent, translated(QT_TRANSLATE_NOOP("Zandrel", "Save History as CSV")), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({translated(QT_TRANSLATE_NOOP("Zandrel", "CSV files (*.csv)")),
                           translated(QT_TRANSLATE_NOOP("Zandrel", "All files (*)"))});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("history.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    folder = QFileInfo(path).absolutePath();
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace zandrel::gui
