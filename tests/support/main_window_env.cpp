/*
 * Sets up a signed-in main window against its own database copy: registry defaults with year 2012,
 * then a demo or freshly created database at the registry's base path. Employer choice, sign-in
 * and quit are replaced by lambdas that set employer 1 (with its year view), set the role and do
 * nothing on quit. The scripted dialogs stay installed until destruction.
 */
#include "main_window_env.h"

#include "core/registry.h"
#include "core/session.h"
#include "data/year_view.h"

MainWindowEnv::MainWindowEnv(Data data, int role) : role(role), m_previous(Dialogs::install(&m_dialogs)) {
    Registry registry;
    writeRegistryDefaults(registry);
    registry.write(reg::Common, QStringLiteral("CurrentYear"), QStringLiteral("2012"));
    const QString path = registry.readString(reg::Common, QStringLiteral("PathBase"));
    if (data == Data::Demo)
        copyDemoDatabase(path);
    else
        freshMainDatabase(path);
    // The global session is reset before the window is built, so nothing from an earlier test
    // reaches it.
    session() = Session();
    m_window = std::make_unique<TF_Main>();
    m_window->chooseEmployer = [this] {
        Session& s = session();
        s.CurrOrg = 1;
        s.CurrOrgCode = QStringLiteral("1");
        s.Org.typeNalog = 1;
        s.Org.idnEsn = 1;
        CreateYearView(*m_window->dm(), 1);
        return true;
    };
    m_window->signIn = [this] {
        session().UserRole = this->role;
        return true;
    };
    m_window->quitProgram = [] {};
}

MainWindowEnv::~MainWindowEnv() {
    // The window goes first, so anything it does while being destroyed still sees this test's
    // session and scripted dialogs.
    m_window.reset();
    session() = Session();
    Dialogs::install(m_previous);
}

bool MainWindowEnv::connect() { return m_window->connectToServer(); }
