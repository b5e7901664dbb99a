// The statement grid's dialogs: "Filtro de Extratos Bancários" and "Configurar Lista".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <cstring>

#include "client/razuda/app/perfil.h"
#include "client/razuda/extratos/colunas_extrato.h"
#include "client/razuda/extratos/dialogo_colunas.h"
#include "client/razuda/extratos/dialogo_filtro.h"
#include "foundation/test_support.h"

namespace {

// Profile section where the filter dialog stores "Manter Filtro Ativo" and the raw "Filtro"
// record.
constexpr const char* kSecaoFiltro = "Filtro Extratos";

// EXPECT_NE is used rather than ASSERT_NE because gtest's ASSERT macros only work in functions
// returning void. A missing name is reported and null is returned.
QLineEdit* Campo(QDialog& dialogo, const char* nome) {
    auto* campo = dialogo.findChild<QLineEdit*>(nome);
    EXPECT_NE(campo, nullptr) << nome;
    return campo;
}

// Sends a FocusOut event straight to the field, so its leave handling runs without a shown window
// or a real focus change.
void SaiDe(QWidget* campo) {
    QFocusEvent saida(QEvent::FocusOut);
    QApplication::sendEvent(campo, &saida);
}

QStringList Titulos(const QTableWidget* tabela) {
    QStringList titulos;
    for (int c = 0; c < tabela->columnCount(); ++c) {
        titulos << tabela->horizontalHeaderItem(c)->text();
    }
    return titulos;
}

}  // namespace

class DialogosGrade : public ::testing::Test {
  protected:
    HivesTemporarios hives;
};

// Leaving one limit puts the pair in order by copying the field just left over the other one.
// Leaving the start when the end is earlier or empty sets the end to the start; leaving the end
// when it is lower sets the start to the end. An empty date end that is left stays "//", and a
// zero value end stays, since zero means no upper bound. Dates compare in calendar order, so
// 10/06/2027 against 31/12/2026 is corrected even though its day and month are smaller.
TEST_F(DialogosGrade, FiltroAoSairDeUmLimiteOParFicaEmOrdem) {
    struct Caso {
        const char* inicial;
        const char* final;
        const char* textoInicial;
        const char* textoFinal;
        bool saiDoInicial;
        const char* esperadoInicial;
        const char* esperadoFinal;
    } casos[] = {
        {"dataInicial", "dataFinal", "10/06/2010", "", true, "10/06/2010", "10/06/2010"},
        {"dataInicial", "dataFinal", "10/06/2010", "05/06/2010", false, "05/06/2010", "05/06/2010"},
        {"dataInicial", "dataFinal", "10/06/2010", "", false, "10/06/2010", "//"},
        {"dataInicial", "dataFinal", "10/06/2027", "31/12/2026", true, "10/06/2027", "10/06/2027"},
        {"dataInicial", "dataFinal", "31/12/2026", "10/06/2027", true, "31/12/2026", "10/06/2027"},
        {"valorInicial", "valorFinal", "100,00", "50,00", true, "100,00", "100,00"},
        {"valorInicial", "valorFinal", "100,00", "50,00", false, "50,00", "50,00"},
        {"valorInicial", "valorFinal", "100,00", "0,00", false, "100,00", "0,00"},
        {"conciliacaoInicial", "conciliacaoFinal", "10", "5", true, "10", "10"},
        {"conciliacaoInicial", "conciliacaoFinal", "10", "5", false, "5", "5"},
        {"conciliacaoInicial", "conciliacaoFinal", "10", "", false, "10", ""},
    };
    for (const Caso& c : casos) {
        DialogoFiltro dialogo(REG_FILTRO_EXTRATOS{}, false, nullptr);
        QLineEdit* inicial = Campo(dialogo, c.inicial);
        QLineEdit* final = Campo(dialogo, c.final);
        inicial->setText(QString::fromUtf8(c.textoInicial));
        final->setText(QString::fromUtf8(c.textoFinal));
        SaiDe(c.saiDoInicial ? inicial : final);
        const std::string caso = std::string(c.inicial) + " " + c.textoInicial + " " +
                                 c.textoFinal +
                                 (c.saiDoInicial ? " saindo do início" : " saindo do fim");
        EXPECT_EQ(inicial->text().toStdString(), c.esperadoInicial) << caso;
        EXPECT_EQ(final->text().toStdString(), c.esperadoFinal) << caso;
    }

    DialogoFiltro dialogo(REG_FILTRO_EXTRATOS{}, false, nullptr);
    Campo(dialogo, "conciliacaoInicial")->setText(QStringLiteral("10"));
    Campo(dialogo, "conciliacaoFinal")->setText(QStringLiteral("5"));
    SaiDe(Campo(dialogo, "conciliacaoFinal"));
    // After a correction, the changed field's text is selected: here the start took 5 from the
    // end.
    EXPECT_EQ(Campo(dialogo, "conciliacaoInicial")->selectedText(), QStringLiteral("5"));
}

TEST_F(DialogosGrade, FiltroMantidoVaiParaOPerfilEOkSemManterSoDesligaOFiltroGravado) {
    REG_FILTRO_EXTRATOS mantido{};
    // 300'000'000 in four-decimal CURRENCY units is 30.000,00.
    mantido.vValorInicial.int64 = 300'000'000;
    std::strcpy(mantido.cDocumento, "852");
    {
        DialogoFiltro dialogo(mantido, true, nullptr);
        EXPECT_EQ(Campo(dialogo, "valorInicial")->text(), QStringLiteral("30.000,00"));
        EXPECT_EQ(Campo(dialogo, "documento")->text(), QStringLiteral("852"));
        EXPECT_TRUE(dialogo.Manter());
        // &Limpar empties every field and unchecks manter.
        for (QPushButton* botao : dialogo.findChildren<QPushButton*>()) {
            if (botao->text() == QStringLiteral("&Limpar")) {
                botao->click();
            }
        }
        EXPECT_TRUE(FiltroVazio(dialogo.Filtro()));
        EXPECT_FALSE(dialogo.Manter());
        Campo(dialogo, "documento")->setText(QStringLiteral("4411"));
        dialogo.findChild<QCheckBox*>("manter")->setChecked(true);
        dialogo.accept();
    }
    // Accepting with manter checked stores 1 and a record whose document is 4411.
    EXPECT_EQ(PerfilAplicacao::LeInteiro(kSecaoFiltro, "Manter Filtro Ativo", -1), 1);
    EXPECT_STREQ(FiltroDosBytes(PerfilAplicacao::LeBinario(kSecaoFiltro, "Filtro")).cDocumento,
                 "4411");
    {
        // Not kept: the dialog opens empty, and OK only switches the stored filter off.
        DialogoFiltro dialogo(mantido, false, nullptr);
        // The record passed in is ignored when it is not kept.
        EXPECT_TRUE(FiltroVazio(dialogo.Filtro()));
        Campo(dialogo, "conciliacaoInicial")->setText(QStringLiteral("3"));
        dialogo.accept();
        EXPECT_EQ(dialogo.Filtro().lConciliacaoInicial, 3u);
    }
    EXPECT_EQ(PerfilAplicacao::LeInteiro(kSecaoFiltro, "Manter Filtro Ativo", -1), 0);
    // The stored record still holds 4411: only the flag was switched off, while Filtro() still
    // returns what was typed.
    EXPECT_STREQ(FiltroDosBytes(PerfilAplicacao::LeBinario(kSecaoFiltro, "Filtro")).cDocumento,
                 "4411");
}

// The list holds every statement column, checked for the ones passed in. The preview table shows
// the checked ones as headers, with no rows.
TEST_F(DialogosGrade, ConfigurarListaMostraAsColunasNaOrdemEmQueForamMarcadas) {
    DialogoColunas dialogo({kColData, kColValor}, nullptr);
    auto* campos = dialogo.findChild<QListWidget*>("campos");
    auto* visualizacao = dialogo.findChild<QTableWidget*>("visualizacao");
    QPushButton* ok = dialogo.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_EQ(campos->count(), kColunasExtrato);
    EXPECT_EQ(campos->item(kColData)->checkState(), Qt::Checked);
    EXPECT_EQ(campos->item(kColCodigo)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Titulos(visualizacao), (QStringList{"Data", "Valor"}));
    EXPECT_EQ(visualizacao->rowCount(), 0);

    campos->item(kColData)->setCheckState(Qt::Unchecked);
    campos->item(kColValor)->setCheckState(Qt::Unchecked);
    // With nothing checked, the preview has no columns and OK is disabled.
    EXPECT_EQ(visualizacao->columnCount(), 0);
    EXPECT_FALSE(ok->isEnabled());

    campos->item(kColDescricaoMovimento)->setCheckState(Qt::Checked);
    campos->item(kColCodigo)->setCheckState(Qt::Checked);
    EXPECT_TRUE(ok->isEnabled());
    // Columns follow the order in which they were checked, not the list order: Descrição Movimento
    // was checked before Código.
    EXPECT_EQ(Titulos(visualizacao), (QStringList{"Descrição Movimento", "Código"}));
    EXPECT_EQ(dialogo.Colunas(), (std::vector<int>{kColDescricaoMovimento, kColCodigo}));
}
