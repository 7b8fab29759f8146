/*
 * Offers a checkable list of tables and writes the ticked ones to the export target. The rows come
 * from TExportTabelle::Voci(), and Esporta hands back one bool per row in the same order, so a
 * row's position alone ties its tick to a table. The button works only when the export is
 * configured and a target is given.
 */
#include "TWnExportDati.h"

#include "FormBase.h"
#include "TDeskPrompter.h"
#include "TExportTabelle.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

const QString TWnExportDati::EsportazioneTerminata
    = QStringLiteral("Esportazione terminata con successo");

TWnExportDati::TWnExportDati(TExportTarget *target, bool configured, QWidget *parent)
    : TDataForm(
        parent, QStringLiteral("WnExportDati"), QStringLiteral("Esportazione tabelle"), 4820)
    , m_target(target)
{
    auto *col = new QVBoxLayout(this);
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    addExitButton(tools, QStringLiteral("SpeedButton5"), QStringLiteral("uscita dalla funzione"),
        QStringLiteral("uscita dalla funzione"));
    col->addWidget(panel);
    m_tables = new QListWidget(this);
    m_tables->setObjectName(QStringLiteral("CbTables"));
    // Two columns, filled top to bottom.
    m_tables->setFlow(QListView::TopToBottom);
    m_tables->setWrapping(true);
    m_tables->setResizeMode(QListView::Adjust);
    for (const QString &voce : TExportTabelle::Voci()) {
        auto *item = new QListWidgetItem(voce, m_tables);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Three rows, the frame above and below and 4 pixels to spare: rows of 17 with a frame of 1
    // give 57. The list wraps into a new column after the third row.
    m_tables->setFixedHeight(m_tables->sizeHintForRow(0) * 3 + 2 * m_tables->frameWidth() + 4);
    col->addWidget(m_tables);
    m_export = qobject_cast<QPushButton *>(FormBase::LayOutLine(this, col, nullptr,
        {FormBase::DialogRow(QStringLiteral("&EsportaTabelle selezionate"),
            QStringLiteral("BbExport"), FormBase::RowKind::PushButton)})
                                               .control(QStringLiteral("BbExport")));
    m_export->setDefault(true);
    m_export->setEnabled(configured && target);
    connect(m_export, &QPushButton::clicked, this, &TWnExportDati::Esporta);
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    resize(420, 200);
}

void TWnExportDati::checkAll()
{
    for (int i = 0; i < m_tables->count(); ++i)
        m_tables->item(i)->setCheckState(Qt::Checked);
}

void TWnExportDati::changeEvent(QEvent *event)
{
    // Every time the form becomes active again every item is checked.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        checkAll();
    TDataForm::changeEvent(event);
}

void TWnExportDati::Esporta()
{
    // Esporta is public and can be called without the button, so the button's conditions are
    // tested again.
    if (!m_target || !m_export->isEnabled())
        return;
    QList<bool> selezionate;
    for (int i = 0; i < m_tables->count(); ++i)
        selezionate << (m_tables->item(i)->checkState() == Qt::Checked);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TExportTabelle::Esporta(selezionate, *m_target);
    } catch (...) {
        // Override cursors are stacked, so this one has to be taken off on the failing path too.
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Restored before the message, so that it does not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    prompter().showInformation(EsportazioneTerminata);
}
