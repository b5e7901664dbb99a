// Qt's own texts in the client are Brazilian Portuguese whatever the machine's locale.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include <memory>

// Relies on the test main having installed the pt_BR translations; the English texts checked for
// absence are those Qt shows without them.
TEST(IdiomaQt, BotoesPadraoDialogoDeArquivoEMenuDeTextoEmPortugues) {
    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text(), QStringLiteral("Salvar"));

    QFileDialog dialogo;
    // Forces Qt's own dialog so it builds its own labels, which are then found by object name.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    auto* rotulo = dialogo.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_TRUE(rotulo->text().contains(QStringLiteral("arquivo"), Qt::CaseInsensitive))
        << rotulo->text().toStdString();
    auto* olharEm = dialogo.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(olharEm, nullptr);
    EXPECT_FALSE(olharEm->text().contains(QStringLiteral("Look in")))
        << olharEm->text().toStdString();

    QLineEdit campo;
    // createStandardContextMenu hands the menu to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    for (QAction* acao : menu->actions()) {
        textos << acao->text();
    }
    EXPECT_FALSE(textos.join('|').contains(QStringLiteral("Select All")))
        << textos.join('|').toStdString();
    EXPECT_FALSE(textos.join('|').contains(QStringLiteral("Undo")))
        << textos.join('|').toStdString();
}

TEST(IdiomaQt, NumerosEDatasDosWidgetsNoFormatoBrasileiro) {
    // pt_BR groups thousands with a dot and marks decimals with a comma: 1234.5 at two places
    // gives "1.234,50".
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    // The short date format is day/month/year, so 30 June 2010 reads "30/06/2010".
    EXPECT_EQ(QLocale().toString(QDate(2010, 6, 30), QLocale::ShortFormat),
              QStringLiteral("30/06/2010"));
}
