// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the window: how each is built on its first use and how their
// requests reach one another.

#include "MainForm.h"

#include "gui/pages/about/AboutPage.h"
#include "gui/pages/bin/BinPage.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/ListPage.h"
#include "gui/pages/newfile/NewFilePage.h"
#include "gui/pages/open/OpenFilePage.h"
#include "gui/pages/report/ReportPage.h"
#include "gui/pages/select/SelectPage.h"
#include "gui/pages/settings/CommonPage.h"
#include "gui/pages/system/SystemPage.h"

// Gives the page stack one factory per page, together with the wiring of that page's signals to
// the other pages. A factory runs when something first asks for its page, so it reads the members
// it needs (m_applied, m_options, m_menusEnabled) as they stand at that moment, not as they were
// at registration. A handler that names another page asks for it only when the signal fires, so
// wiring two pages together builds neither ahead of time.
void TMainForm::RegisterPages()
{
    // In the order of their indices (TPageIndex).
    m_pages->Register(OpenFilePage, [this] { return new TOpenFilePage(m_context, m_config); });
    m_pages->Register(ListPage, [this] {
        auto *list = new TListPage(m_context);
        list->ApplyTreeMode(m_applied.Set5);
        On(list, &TListPage::newAccountRequested, [this] { Page<TAddPage>(AddPage)->ShowSelectGroup(); });
        On(list, &TListPage::editRequested, [this] { Page<TEditPage>(EditPage)->SetEditMode(TEditMode::Edit); });
        On(list, &TListPage::viewRequested, [this] { Page<TEditPage>(EditPage)->SetViewMode(); });
        On(list, &TListPage::binRequested, [this] { Page<TBinPage>(BinPage)->ShowBin(); });
        connect(list, &TListPage::findReachChanged, this,
                [this](TFindReach reach) { Guarded([&] { FindReachChanged(reach); }); });
        return list;
    });
    m_pages->Register(AddPage, [this] {
        auto *add = new TAddPage(m_context);
        connect(add, &TAddPage::newAccountRequested, this, [this](const QString &groupCaption) {
            Guarded([&] { Page<TEditPage>(EditPage)->ShowNewAccount(groupCaption); });
        });
        return add;
    });
    m_pages->Register(EditPage, [this] {
        auto *edit = new TEditPage(m_context);
        // After a save the list is filled anew and the saved profile picked, by the same call that
        // follows a visit to the bin.
        On(edit, &TEditPage::accountSaved, [this] { Page<TListPage>(ListPage)->ShowSavedAccount(); });
        return edit;
    });
    m_pages->Register(SettingPage, [this] {
        auto *setting = new TSettingPage(m_context);
        // SetMenusShown and UpdateSecretService reach the setting page only once it is built, so a
        // page built later has to fetch the current button and secret states here.
        setting->SetButtonsEnabled(m_menusEnabled);
        TCommonPage *common = setting->Common();
        // Loaded before optionsChanged is connected: whatever filling the controls emits does not
        // reach OptionsChanged as if the user had made a change.
        common->LoadFrom(m_options);
        common->SetSecretState(SecretStateText());
        connect(common, &TCommonPage::optionsChanged, this, &TMainForm::OptionsChanged);
        On(common, &TCommonPage::applyRequested, [this] { SaveSetting(TSavedNotice::Shown); });
        return setting;
    });
    m_pages->Register(AboutPage, [] { return new TAboutPage; });
    m_pages->Register(NewFilePage, [this] { return new TNewFilePage(m_context, m_config); });
    m_pages->Register(SelectPage, [this] {
        auto *select = new TSelectPage;
        On(select, &TSelectPage::openFileRequested, [this] {
            auto *open = Page<TOpenFilePage>(OpenFilePage);
            open->ShowOpenFile();
            open->FocusPassword();
        });
        On(select, &TSelectPage::createFileRequested, [this] {
            auto *newFile = Page<TNewFilePage>(NewFilePage);
            newFile->ShowNewFile();
            // The focus moves only if the new-file page is the one shown after the call; otherwise
            // it stays where it is.
            if (IsShown(newFile))
                newFile->FocusPassword();
        });
        return select;
    });
    m_pages->Register(SystemPage, [this] { return new TSystemPage(m_context); });
    m_pages->Register(ReportPage, [this] {
        auto *report = new TReportPage(m_context);
        On(report, &TReportPage::viewRequested, [this] { Page<TEditPage>(EditPage)->SetViewMode(); });
        return report;
    });
    m_pages->Register(BinPage, [this] { return new TBinPage(m_context); });

    // A page built once the language is known takes its texts at once; before
    // that it keeps its design-time texts until SetLang.
    connect(m_pages, &TPageStack::built, this, [this](int, TPage *page) {
        // Build emits the signal before it returns, so the code that asked for the page receives
        // it with its texts already set.
        if (!m_lang.isEmpty())
            page->SetLang(m_lang);
    });
}
