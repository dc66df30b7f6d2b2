/*
 * Runs the backup dialog. Three options choose where a copy goes: the first or second removable
 * volume mounted at that moment, or a folder the user picks. BackupDrive turns that choice into a
 * folder. cmdOK_Click confirms, optionally asks a passphrase, and writes a plain or sealed copy of
 * the current database. cmdRestore_Click picks a copy, opens a sealed one into a temporary file,
 * checks it, asks again and restores, keeping the replaced file. Tool tips and the target label
 * are refreshed when a tool tip is about to show and before each backup.
 */
#include "frmBak.h"

#include "Platform.h"

#include "AppState.h"
#include "BackupCrypto.h"
#include "ControlMakers.h"
#include "Database.h"
#include "Messages.h"
#include "Named.h"
#include "Volumes.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QString mediumAt(int index)
{
    // The removable list is read anew on each call, so indexes 0 and 1 follow whatever is mounted
    // now; an index past the end gives an empty path.
    const QList<Volume> media = volumes().removable();
    return index < media.size() ? media.at(index).rootPath : QString();
}

QString describeMedium(int index)
{
    const QList<Volume> media = volumes().removable();
    // Any index other than 0 is labelled the second one.
    const QString ordinal = index == 0 ? frmBak::tr("第一个") : frmBak::tr("第二个");
    if (index >= media.size())
        return frmBak::tr("%1可移动存储设备(U盘、存储卡)：未插入").arg(ordinal);
    const Volume& medium = media.at(index);
    const QString label = medium.name.isEmpty() ? QString() : frmBak::tr(" (%1)").arg(medium.name);
    return frmBak::tr("%1可移动存储设备(U盘、存储卡)：%2%3")
        .arg(ordinal, QDir::toNativeSeparators(medium.rootPath), label);
}

} // namespace

frmBak::frmBak(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBak"));
    setWindowTitle(tr("数据备份"));

    Frame1 = named(new QGroupBox(tr("请选择用于备份的盘符"), this), "Frame1");
    opnA = named(new QRadioButton(tr("A驱"), Frame1), "opnA");
    opnB = named(new QRadioButton(tr("B驱"), Frame1), "opnB");
    opnOther = named(new QRadioButton(tr("其他位置..."), Frame1), "opnOther");
    opnA->setChecked(true);
    auto* options = new QVBoxLayout(Frame1);
    for (QRadioButton* option : {opnA, opnB, opnOther})
        options->addWidget(option);
    lblTarget = named(new QLabel(Frame1), "lblTarget");
    lblTarget->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label is at least 24 full-width characters wide.
    lblTarget->setMinimumWidth(fontMetrics().horizontalAdvance(QString(24, QChar(u'中'))));
    options->addWidget(lblTarget);
    // Plain copies stay the default; a sealed one is Quillbox.qbk, opened with its passphrase.
    chkEncrypt = named(new QCheckBox(tr("加密备份(&E)"), this), "chkEncrypt");
    chkEncrypt->setToolTip(tr("用口令加密备份文件(Quillbox.qbk),没有口令的人无法读取"));

    cmdOK = namedButton(QStringLiteral("cmdOK"), tr("确定(&T)"), this);
    cmdRestore = namedButton(QStringLiteral("cmdRestore"), tr("恢复(&R)..."), this);
    cmdRestore->setToolTip(tr("用备份的数据文件替换当前的数据文件"));
    cmdClose = namedButton(QStringLiteral("cmdClose"), tr("关闭(&C)"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame1, 0, 0, 4, 1);
    layout->addWidget(chkEncrypt, 4, 0);
    layout->addWidget(cmdOK, 0, 1);
    layout->addWidget(cmdRestore, 1, 1);
    layout->addWidget(cmdClose, 2, 1);
    layout->setRowStretch(3, 1);

    // The tool tips name the medium mounted at the moment the mouse rests on the option.
    opnA->installEventFilter(this);
    opnB->installEventFilter(this);
    refreshTips();
    opnOther->setToolTip(tr("选择一个文件夹,例如另一块硬盘或同步文件夹"));
    showTarget();

    connect(opnA, &QRadioButton::clicked, this, [this] {
        m_target = Target::DriveA;
        showTarget();
    });
    connect(opnB, &QRadioButton::clicked, this, [this] {
        m_target = Target::DriveB;
        showTarget();
    });
    connect(opnOther, &QRadioButton::clicked, this, &frmBak::opnOther_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBak::cmdOK_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &frmBak::cmdRestore_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

bool frmBak::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two watched options send tool-tip events here, and the filter never consumes the
    // event.
    if (event->type() == QEvent::ToolTip)
        refreshTips();
    return QDialog::eventFilter(watched, event);
}

void frmBak::refreshTips()
{
    opnA->setToolTip(describeMedium(0));
    opnB->setToolTip(describeMedium(1));
    // Refreshing the label too keeps it in step when the medium under the current option has
    // changed.
    showTarget();
}

void frmBak::showTarget()
{
    const QString folder = BackupDrive();
    lblTarget->setText(folder.isEmpty() ? tr("备份位置：(未插入)")
                                        : tr("备份位置：%1").arg(QDir::toNativeSeparators(folder)));
}

QString frmBak::BackupDrive() const
{
    switch (m_target) {
    case Target::DriveA:
        return mediumAt(0);
    case Target::DriveB:
        return mediumAt(1);
    case Target::Other:
        return m_otherFolder;
    }
    return {};
}

void frmBak::opnOther_Click()
{
    // The picker opens at the last chosen folder, or at home when none was chosen.
    const QString start = m_otherFolder.isEmpty() ? QDir::homePath() : m_otherFolder;
    const QString folder = platform().existingFolder(this, tr("选择备份位置"), start);
    if (!folder.isEmpty()) {
        m_otherFolder = folder;
        opnOther->setToolTip(QDir::toNativeSeparators(folder));
    }
    // A cancel after an earlier pick keeps that folder and still selects it.
    if (m_otherFolder.isEmpty()) {
        // Cancelled before any folder was chosen: the choice made before stays.
        (m_target == Target::DriveB ? opnB : opnA)->setChecked(true);
        return;
    }
    m_target = Target::Other;
    showTarget();
}

void frmBak::cmdOK_Click()
{
    cmdOK->setEnabled(false);
    // The guard re-enables the button on every return below, so a second click cannot start
    // another copy while dialogs are open.
    auto enableAgain = qScopeGuard([this] { cmdOK->setEnabled(true); });
    // Only the removable targets get the insert-the-disk prompt.
    if (m_target != Target::Other)
        msgBox(tr("请将用于备份数据的盘插入软驱,再按“确定”钮"), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
    if (msgBox(tr("准备好了?"), MsgButtons::YesNo, MsgIcon::Question, kTitleQuestion, MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    // Media are read again here, after the user has had time to insert one.
    refreshTips();
    const QString folder = BackupDrive();
    Database* db = Database::current();
    QString passphrase;
    if (chkEncrypt->isChecked()) {
        passphrase = secretBox(tr("请输入备份口令:"), tr("加密备份"));
        // An empty passphrase is taken as a cancel, and nothing is written.
        if (passphrase.isEmpty())
            return;
        if (secretBox(tr("请再输入一次备份口令:"), tr("加密备份")) != passphrase) {
            msgBox(tr("两次输入的备份口令不同.") + kLineBreak + tr("数据未备份."), MsgButtons::Ok, MsgIcon::Exclamation,
                   kTitleNotice);
            return;
        }
    }
    // The sealed copy is named after the data file without its suffix, so "/data/Quillbox.mdb"
    // gives "Quillbox." plus BackupCrypto::kSuffix. A plain copy keeps the full file name.
    const QString name = QFileInfo(db ? db->path() : QString()).completeBaseName();
    // Starting at CannotWrite makes an unmounted medium or a missing database end in the failure
    // message.
    Database::CopyError error = Database::CopyError::CannotWrite;
    if (!folder.isEmpty() && db)
        error = passphrase.isEmpty()
                    ? db->backupTo(QDir(folder).filePath(QFileInfo(db->path()).fileName()))
                    : db->sealedBackupTo(QDir(folder).filePath(name + u'.' + BackupCrypto::kSuffix), passphrase);
    if (error == Database::CopyError::SameFile) {
        msgBox(tr("所选位置就是正在使用的数据文件所在的文件夹,备份会取代正在使用的数据文件.") + kLineBreak +
                   tr("请选择另一个位置.数据未备份."),
               MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    if (error != Database::CopyError::None) {
        msgBox(tr("软驱未准备好,或磁盘已满,或磁盘有写保护.") + QStringLiteral("\r\n") + tr("数据未备份."),
               MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    msgBox(tr("备份完毕."), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
}

void frmBak::cmdRestore_Click()
{
    Database* db = Database::current();
    // Without a current database there is nothing to restore into, and the dialog does nothing.
    if (!db)
        return;
    // The file dialog opens where the backups go.
    QString start = BackupDrive();
    if (start.isEmpty())
        start = m_otherFolder.isEmpty() ? QDir::homePath() : m_otherFolder;
    // If a copy named like the data file is in that folder, the file dialog opens with it
    // selected.
    const QString lastCopy = QDir(start).filePath(QFileInfo(db->path()).fileName());
    if (QFileInfo(lastCopy).isFile())
        start = lastCopy;
    const QString chosen = platform().openFileName(this, tr("选择备份的数据文件"),
                                                   tr("云笺百事数据文件 (*.mdb *.qbk);;所有文件 (*)"), start);
    if (chosen.isEmpty())
        return;

    const QString refused = tr("数据未恢复,当前的数据文件未作改动.");
    const auto refuse = [&](const QString& why) {
        msgBox(why + kLineBreak + refused, MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
    };
    // A sealed backup is opened with its passphrase into a file beside the data file, which is
    // restored from like a plain one and removed afterwards.
    QString backup = chosen;
    QString opened;
    // The guard removes the opened file on every exit, after a refusal as well as after a restore.
    auto removeOpened = qScopeGuard([&opened] {
        if (!opened.isEmpty())
            QFile::remove(opened);
    });
    if (BackupCrypto::isSealed(chosen)) {
        const QString passphrase = secretBox(tr("请输入这个备份的口令:"), tr("恢复加密备份"));
        if (passphrase.isEmpty())
            return;
        // The opened file is written in the data file's folder under a fixed hidden name.
        opened = QFileInfo(db->path()).absolutePath() + QStringLiteral("/.Quillbox-restore.mdb");
        switch (BackupCrypto::open(chosen, opened, passphrase)) {
        case BackupCrypto::Result::Ok:
            break;
        case BackupCrypto::Result::CutShort:
            refuse(tr("所选的加密备份不完整(文件被截短了),无法使用."));
            return;
        case BackupCrypto::Result::CannotRead:
        case BackupCrypto::Result::CannotWrite:
            refuse(tr("所选的加密备份无法读出,请检查后再试."));
            return;
        case BackupCrypto::Result::NotSealed:
        case BackupCrypto::Result::WrongOrDamaged:
            refuse(tr("口令不对,或所选的加密备份已被改动或损坏."));
            return;
        }
        backup = opened;
    }
    // Plain files and opened sealed files both pass the same database check.
    switch (Database::checkFile(backup)) {
    case Database::CopyError::None:
        break;
    case Database::CopyError::NotADatabase:
        refuse(tr("所选文件不是云笺百事的数据文件."));
        return;
    case Database::CopyError::TooNew:
        refuse(tr("所选文件由更新版本的云笺百事建立,本版本无法使用."));
        return;
    case Database::CopyError::Busy:
    case Database::CopyError::SameFile:
        refuse(tr("所选文件正在使用中."));
        return;
    case Database::CopyError::Damaged:
    case Database::CopyError::CannotWrite:
        refuse(tr("所选文件已损坏,无法使用."));
        return;
    }

    // The date shown is that of the chosen file, not of the opened copy, which was just written.
    const QString taken = QFileInfo(chosen).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString kept = QFileInfo(Database::keptCopyPath(db->path())).fileName();
    const QString question =
        tr("确实要用 %1 备份的数据文件“%2”替换当前的全部数据?").arg(taken, QDir::toNativeSeparators(chosen)) +
        kLineBreak + tr("当前的数据文件将另存为 %1.").arg(kept);
    // No is the default answer, so pressing Enter does not replace the data.
    if (msgBox(question, MsgButtons::YesNo, MsgIcon::Question, kTitleQuestion, MsgDefault::Second) != MsgAnswer::Yes)
        return;

    QString keptAs;
    // keptAs receives the path the replaced data file was saved under, which the closing message
    // shows.
    const Database::CopyError error = db->restoreFrom(backup, &keptAs);
    if (error != Database::CopyError::None) {
        msgBox(tr("未能恢复数据.") + kLineBreak + refused, MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    // The settlements were run on the data just replaced.
    appState().DayFeeDone = false;
    appState().MonthFeeDone = false;
    msgBox(tr("数据恢复完毕.") + kLineBreak + tr("原来的数据文件已另存为 %1.").arg(QFileInfo(keptAs).fileName()),
           MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
}
