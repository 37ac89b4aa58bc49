#include "tests/app/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>

#include "app/ProductModules.h"
#include "core/data/SingleQueries.h"
#include "forms/document/QvDoc.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/TemplateListLink.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "shell/app/SystemCommands.h"
#include "shell/login/LoginDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "tests/support/DialogDriving.h"
#include "ui/lists/ListControl.h"

using namespace platform::app;

namespace {

// The modules install their dialogs and documents once per process, as main() does.
std::vector<DataTypeFactory> InstalledModules() {
    static const bool installed = [] {
        InstallProductModules();
        return true;
    }();
    (void)installed;
    return ProductModuleFactories();
}

}  // namespace

Scenario::Scenario() : m_app(InstalledModules()) {
    SetToday(QDate(2007, 1, 4));
}

Scenario::~Scenario() {
    if (CQvMainFrm* frame = Frame()) {
        for (auto* child : frame->GetChildFrames()) child->CloseWithoutAsking();
        frame->close();
    }
    m_app.ExitInstance();
    platform::io::SetNowForTests(QDateTime());
}

bool Scenario::Start() {
    // The account set is made new, whatever an earlier test of the process left under its name.
    QDir(SetFolder()).removeRecursively();
    m_messages.Answer(IDYES).Answer(IDOK);  // create the year file; it was created
    bool started = false;
    WithModalDialog([&] { started = m_app.InitInstance({}); },
                    [](QWidget* modal) {
                        auto* login = qobject_cast<CLoginDlg*>(modal);
                        ASSERT_NE(login, nullptr);
                        WithModalDialog(
                            [&] { ClickButton(login, CLoginDlg::kNewButton); },
                            [](QWidget* newYear) {
                                qobject_cast<QLineEdit*>(Control(newYear, CNewYearFileDlg::kFolder))
                                    ->setText(SetFolder());
                                TypeInto(newYear, CNewYearFileDlg::kYear, QStringLiteral("2007"));
                                ClickButton(newYear, IDOK);
                                ClickButton(newYear, IDCANCEL);
                            });
                        ClickButton(login, IDOK);
                    });
    EXPECT_TRUE(started);
    if (started && Frame()) Frame()->resize(1200, 800);
    return started && Frame() != nullptr;
}

CQvMainFrm* Scenario::Frame() const {
    return m_app.GetQvMainFrm();
}

platform::db::Database& Scenario::Db() const {
    return *m_app.GetDataFileDatabase();
}

QString Scenario::SetFolder() {
    return platform::io::DataRoot() + QStringLiteral("/示例公司");
}

QString Scenario::YearPath(int year) {
    return SetFolder() + QStringLiteral("/%1.kvd").arg(year);
}

void Scenario::SetToday(const QDate& date, const QTime& time) {
    platform::io::SetNowForTests(QDateTime(date, time));
}

bool Scenario::Command(int id) {
    return Frame() && Frame()->RouteCommand(id);
}

void Scenario::InDialog(int command, const std::function<void(QWidget*)>& drive) {
    WithModalDialog([&] { EXPECT_TRUE(Command(command)) << "command " << command; }, drive);
}

CQvDoc* Scenario::OpenFromModuleBar(int moduleNo, int templateNo, int form, bool create) {
    auto* dataType = dynamic_cast<CFormDataType*>(m_app.FindDataType(moduleNo));
    EXPECT_NE(dataType, nullptr) << "no form module " << moduleNo;
    if (!dataType || !Frame()) return nullptr;
    // With the module bar hidden (a document window took its place) the first File New or Open
    // only shows it again.
    const int command = create ? platform::app::ID_FILE_NEW : platform::app::ID_FILE_OPEN;
    if (!m_app.IsTemplateBoxVisible()) EXPECT_TRUE(Command(command));
    const std::vector<CQvDataType*>& all = m_app.GetDataTypes();
    Frame()->SelectModule(int(std::find(all.begin(), all.end(), dataType) - all.begin()));
    const int row = dataType->GetFormListIndex(templateNo, form);
    EXPECT_GE(row, 0) << "no form " << templateNo << "/" << form << " in the module bar";
    if (row < 0 || !dataType->GetTemplateList()) return nullptr;
    // A click on the row selects it alone, whatever was chosen before.
    if (auto* list = dynamic_cast<ui::ListControl*>(dataType->GetTemplateList()))
        list->DeselectAllItems();
    dataType->GetTemplateList()->SelectRow(row);
    const auto before = Frame()->GetChildFrames();
    EXPECT_TRUE(Command(command));
    for (ChildFrame* frame : Frame()->GetChildFrames())
        if (std::find(before.begin(), before.end(), frame) == before.end())
            return dynamic_cast<CQvDoc*>(frame->GetActiveDocument());
    return nullptr;
}

bool Scenario::LogInAs(const QString& operatorNo) {
    InDialog(kReLoginCommand, [&](QWidget* modal) {
        auto* login = qobject_cast<CLoginDlg*>(modal);
        ASSERT_NE(login, nullptr) << "not the login dialog";
        auto* operators = qobject_cast<QComboBox*>(Control(login, CLoginDlg::kOperatorBox));
        const int index = operators->findText(operatorNo + u' ', Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << "no operator " << operatorNo.toStdString();
        operators->setCurrentIndex(index);
        ClickButton(login, IDOK);
    });
    const bool changed = m_app.GetSession().GetOperatorNo() == operatorNo;
    EXPECT_TRUE(changed) << "still logged in as "
                         << m_app.GetSession().GetOperatorNo().toStdString();
    return changed;
}

qint32 Scenario::Count(const QString& sql) const {
    return QuerySingleLong(Db(), sql);
}

QString Scenario::Text(const QString& sql) const {
    return QuerySingleText(Db(), sql);
}

double Scenario::Number(const QString& sql) const {
    return QuerySingleDouble(Db(), sql);
}

void Scenario::ExpectLogged(int operation, const QString& note) {
    m_expectedLog.emplace_back(operation, note);
}

QString Scenario::PdfPath(const QString& name) {
    const QString folder = QStringLiteral(KAVO_BINARY_DIR "/scenario-pdf");
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".pdf");
    QFile::remove(path);
    return path;
}
