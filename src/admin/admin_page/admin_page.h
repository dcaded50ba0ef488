#pragma once

#include <QObject>

class PageHost;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QWidget;
class WorkstationMessages;

// The page "Администратор": the password asked every time it is shown, and its inner pages
// "Почта/сообщения" (the workstations on line, a message to the marked ones), "SQL" (one
// statement), "Настройки" (the settings tree) and "Справочники" (built by the reference tables).
class AdminPage : public QObject {
    Q_OBJECT
public:
    AdminPage(PageHost& host, QWidget* page, WorkstationMessages& messages);

    QTabWidget* inner() const { return m_inner; }

    // The inner page "Почта/сообщения" shown: the list filled again from ACTIVE_USER.
    void fillUserList();
    // " Послать отмеченным".
    void sendToMarked();
    // "Выполнить".
    void runStatement();
    // An entry of the settings tree chosen.
    void showSetting(const QString& entry);

private:
    PageHost& m_host;
    QWidget* m_page;
    WorkstationMessages& m_messages;
    QTabWidget* m_inner = nullptr;
    QListWidget* m_users = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_sql = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    bool m_asking = false;

    void pageShown();
    void buildMail(QWidget* tab);
    void buildSql(QWidget* tab);
    void buildSettings(QWidget* tab);
};
