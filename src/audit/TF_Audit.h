#pragma once

#include "audit/audit_store.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;
class TDM;

// The window "Самопроверка": the audit of the working year and employer (the whole year or one
// month) in a grid of employee, month, check, figure, stored and expected, with the summary under
// it; the grid saved as the form "самопроверка" (.ods) or as PDF.
class TF_Audit : public QDialog {
    Q_OBJECT
public:
    TF_Audit(TDM& dm, int year, int employer, QString formsDir, QWidget* parent = nullptr);

    // Runs the audit of the chosen months and fills the grid; false when the reading failed (said).
    bool runAudit();
    const audit::AuditResult& result() const { return m_result; }
    const audit::AuditRequest& request() const { return m_request; }

private:
    void fill();
    void save(bool pdf);

    TDM& m_dm;
    QString m_formsDir;
    audit::AuditRequest m_request;
    audit::AuditResult m_result;
    QComboBox* m_month;
    QTableWidget* m_grid;
    QLabel* m_summary;
};
