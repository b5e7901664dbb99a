/*
 * Runs the account and customer reconciliation reports from the main window. Each public command
 * first checks that a company is open, then asks for the model and the action, then for the
 * report's parameters, and only then calls the server. The server call is a lambda that picks the
 * generator method and its arguments. Gera runs that lambda under a wait cursor, and Mostra turns
 * its result into a warning, the no-data message or a viewer. Cancelling either dialog ends the
 * command quietly, with nothing sent to the server.
 */
#include "client/razuda/relatorios/comandos_relatorio.h"

#include <QGuiApplication>

#include <optional>
#include <string>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/conciliacao/dialogo_historicos.h"
#include "client/razuda/relatorios/dialogo_concilia.h"
#include "client/razuda/relatorios/dialogo_modelo_relatorio.h"
#include "client/razuda/relatorios/dialogo_relatorio_clientes.h"
#include "client/razuda/relatorios/relatorio_servidor.h"
#include "client/razuda/relatorios/visualizador_relatorio.h"
#include "client/razuda/sessao/documento.h"
#include "client/sessao/arquivos_relatorio.h"

namespace {

// Shown through MostraMensagemCL when the server call succeeds with an hr of exactly 0.
constexpr uint32_t kSemDados = 5831;
// The bank reconciliation report lists what is pending, with the previous period taken into
// account and credits matched one by one.
constexpr uint8_t kSomentePendentes = 2;

// codigo goes both to the model dialog and to GeraNoServidor. titulo captions the dialogs, the
// warnings and the viewer.
struct Relatorio {
    const char* codigo;
    QString titulo;
};

// Conciliacao breaks out of the switch to the final return, so it shares that return with any
// value that no case matches.
Relatorio DaConta(RelatorioDaConta tipo) {
    switch (tipo) {
        case RelatorioDaConta::Extrato:
            return {"EXT", QStringLiteral("Relatório do Extrato Bancário")};
        case RelatorioDaConta::Tesouraria:
            return {"CBT", QStringLiteral("Pendências de Tesouraria e Extrato")};
        case RelatorioDaConta::Conciliacao:
            break;
    }
    return {"CBN", QStringLiteral("Relatório de Conciliação Bancária")};
}

// Returns nothing when the model dialog is cancelled, and the caller then stops before asking for
// parameters.
std::optional<EscolhaModelo> EscolheModelo(CRAZUDADoc* doc, const Relatorio& r, QWidget* dono) {
    CModeloRelatorioDlg dialogo(doc, r.codigo, r.titulo, dono);
    if (dialogo.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialogo.Escolha();
}

std::optional<RelatorioGerado> Gera(CRAZUDADoc* doc, const Relatorio& r,
                                    const ChamadaRelatorio& chamada) {
    // The wait cursor covers only the server call and is restored before any message or viewer
    // appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<RelatorioGerado> gerado = GeraNoServidor(doc, r.codigo, chamada);
    QGuiApplication::restoreOverrideCursor();
    return gerado;
}

// An empty result stays silent. A failing hr gets a described warning, an hr of 0 gets the no-data
// message, and any other success opens the PDF named by base.
void Mostra(CRAZUDADoc* doc, QWidget* dono, const Relatorio& r, AcaoRelatorio acao,
            const std::optional<RelatorioGerado>& gerado) {
    if (!gerado) {
        return;
    }
    if (FAILED(gerado->hr)) {
        MostraAviso(QStringLiteral("Não foi possível gerar o relatório: %1.")
                        .arg(QString::fromStdString(DescreveFalhaRelatorio(gerado->hr))),
                    r.titulo);
        return;
    }
    if (gerado->hr == 0) {
        MostraMensagemCL(kSemDados);
        return;
    }
    // The viewer has dono as its parent and is left alive after this returns. It is deleted here
    // only when its file could not be loaded.
    auto* visualizador =
        new CVisualizadorRelatorio(doc, QString::fromStdString(gerado->base), r.titulo, dono);
    if (!visualizador->Carregado()) {
        MostraAviso(QStringLiteral("O relatório foi gerado, mas o arquivo \"%1.pdf\" não pôde ser "
                                   "aberto.")
                        .arg(QString::fromStdString(gerado->base)),
                    r.titulo);
        delete visualizador;
        return;
    }
    visualizador->show();
    // Imprimir still shows the viewer, then prints from it.
    if (acao == AcaoRelatorio::Imprimir) {
        visualizador->Imprime();
    }
}

// The steps run in order: company check, model dialog, parameters dialog, server call. The code
// and title are worked out first but are used only after the company check.
void RelatorioDeConta(CRAZUDADoc* doc, QWidget* dono, RelatorioDaConta tipo) {
    const Relatorio r = DaConta(tipo);
    if (!doc->EmpresaAberta()) {
        return;
    }
    const std::optional<EscolhaModelo> escolha = EscolheModelo(doc, r, dono);
    if (!escolha) {
        return;
    }
    CConciliaDlg dialogo(doc, tipo, dono);
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    const PedidoRelatorioConta p = dialogo.Pedido();
    const std::string& modelo = escolha->arquivo;
    const std::string& empresa = doc->RazaoSocial();
    // Captures p, modelo and empresa by reference. It is called inside Gera while they are still
    // in scope, and each dialog boolean becomes a 0 or 1 flag.
    const auto chamada = [&](ITQCL_Conciliacao& o, const std::string& arquivo) -> HRESULT {
        switch (tipo) {
            case RelatorioDaConta::Extrato:
                return o.GeraRelatorioExtrato(arquivo, empresa, modelo, p.filial, p.conta, p.inicio,
                                              p.fim);
            case RelatorioDaConta::Tesouraria:
                return o.GeraRelatorioConcTesouraria(
                    arquivo, empresa, modelo, p.filial, p.conta, p.inicio, p.fim,
                    p.totalizacao ? 1 : 0, p.situacao, p.conciliacoesPosteriores ? 1 : 0,
                    p.somenteResumo ? 1 : 0, p.resumoSimplificado ? 1 : 0,
                    p.extratosPosteriores ? 1 : 0);
            case RelatorioDaConta::Conciliacao:
                break;
        }
        // The bank reconciliation fixes its situation to kSomentePendentes and passes the literals
        // 1 and 0 as its last two arguments rather than dialog options.
        return o.GeraRelatorioConciliacao(arquivo, empresa, modelo, p.filial, p.conta, p.inicio,
                                          p.fim, p.totalizacao ? 1 : 0, kSomentePendentes, 1, 0);
    };
    Mostra(doc, dono, r, escolha->acao, Gera(doc, r, chamada));
}

}  // namespace

void RelatorioConciliacao(CRAZUDADoc* doc, QWidget* dono) {
    RelatorioDeConta(doc, dono, RelatorioDaConta::Conciliacao);
}

void RelatorioExtrato(CRAZUDADoc* doc, QWidget* dono) {
    RelatorioDeConta(doc, dono, RelatorioDaConta::Extrato);
}

void RelatorioTesouraria(CRAZUDADoc* doc, QWidget* dono) {
    RelatorioDeConta(doc, dono, RelatorioDaConta::Tesouraria);
}

// fornecedores picks both the report code (COF or COC) and the 'F' or 'C' kind letter sent to the
// server.
void RelatorioClientes(CRAZUDADoc* doc, QWidget* dono, bool fornecedores) {
    const Relatorio r{fornecedores ? "COF" : "COC",
                      fornecedores ? QStringLiteral("Conciliação de Fornecedores")
                                   : QStringLiteral("Conciliação de Clientes")};
    if (!doc->EmpresaAberta()) {
        return;
    }
    const std::optional<EscolhaModelo> escolha = EscolheModelo(doc, r, dono);
    if (!escolha) {
        return;
    }
    CRelatorioClientesDlg dialogo(doc, fornecedores, dono);
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    const PedidoRelatorioClientes p = dialogo.Pedido();
    const auto chamada = [&](ITQCL_Conciliacao& o, const std::string& arquivo) {
        // The model name is copied into a local because the server method takes it through a
        // pointer.
        std::string modelo = escolha->arquivo;
        return o.GeraRelatorioConcClientes(
            arquivo, &modelo, doc->RazaoSocial(), p.inicio, p.fim, fornecedores ? 'F' : 'C',
            p.conciliarPeriodoAnterior ? 1 : 0, p.situacao, p.ordemAlfabetica ? 1 : 0,
            p.ordenarPorDocumento ? 1 : 0);
    };
    Mostra(doc, dono, r, escolha->acao, Gera(doc, r, chamada));
}

// Opens the history-code dialog modally; its result is not used.
void PropriedadesConciliacao(CRAZUDADoc* doc, QWidget* dono) {
    if (!doc->EmpresaAberta()) {
        return;
    }
    CSelHistoricoDlg dialogo(doc, dono);
    dialogo.exec();
}
