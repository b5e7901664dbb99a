/*
 * Runs an import of a bank-statement file from start to end and turns each outcome into a
 * ResultadoImportacao with a situation. Importa checks the layout kind and picks the statements to
 * write into. It selects each one and loads its stored keys for the duplicate check, reads the
 * layout's fields, then reads and converts the file. OFX then goes to ImportaOfx, which reads it
 * whole; text lines go one by one to a reader whose entries reach GravacaoLancamentos. Conclui
 * sends what waits, copies the counts and tells the person the outcome. ImportaExtratos turns
 * running out of memory into the SemMemoria situation.
 */
#include "client/importacao/importacao.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "client/importacao/arquivo_erros.h"
#include "client/importacao/campos.h"
#include "client/importacao/chamadas_servidor.h"
#include "client/importacao/codificacao.h"
#include "client/importacao/contagens_importacao.h"
#include "client/importacao/extrato_ofx.h"
#include "client/importacao/gravacao_lancamentos.h"
#include "client/importacao/importacao_ofx.h"
#include "client/importacao/leitor_febraban.h"
#include "client/importacao/leitor_texto.h"
#include "client/importacao/leitura_arquivo.h"
#include "client/importacao/validacao.h"
#include "foundation/messages.h"
#include "foundation/text.h"

namespace {

constexpr uint32_t kMensagemArquivoNaoAberto = 5813;
constexpr uint32_t kMensagemLeiauteSemCampos = 5828;
// Stored entries fetched per call when the duplicate keys are loaded.
constexpr int32_t kRegistrosPorBusca = 10000;

const std::string kTituloImportacao = "Importação";

MensagemImportacao AvisoLinhasDesconsideradas(uint16_t cabecalho, uint16_t rodape) {
    char texto[160];
    // The uint16_t counts promote to int, which matches %d.
    std::snprintf(texto, sizeof texto,
                  "A importação vai desconsiderar %d linha(s) de Cabeçalho e %d linha(s) de "
                  "Rodapé.",
                  cabecalho, rodape);
    return {"Atenção", texto};
}

// The keys of the stored entries of one statement in the period, fetched as count, record
// numbers and records (in batches); false when the server refused any of it.
bool CarregaChaves(const PedidoImportacao& pedido, uint16_t filial, uint16_t conta,
                   ITQCL_Extrato& extrato, IInteracaoImportacao& interacao,
                   ConjuntoChaves& chaves) {
    int32_t quantidade = 0;
    // FalhaInformada is treated as true on a failed call; the first failure ends the load with
    // false.
    if (FalhaInformada(extrato.BuscaQuantidadeMovimento(filial, conta, pedido.dataInicial,
                                                        pedido.dataFinal, &quantidade),
                       kChamadaQuantidadeMovimento, interacao)) {
        return false;
    }
    // No stored entries in the period: nothing to load, and that is a success.
    if (quantidade <= 0) {
        return true;
    }
    // The record numbers of all stored entries come in one call; only the records are fetched in
    // batches.
    std::vector<int32_t> posicoes(static_cast<size_t>(quantidade));
    if (FalhaInformada(
            extrato.BuscaApenasPonteirosMovimento(filial, conta, pedido.dataInicial,
                                                  pedido.dataFinal, quantidade, posicoes.data()),
            kChamadaPonteirosMovimento, interacao)) {
        return false;
    }
    std::vector<tagREGEXT_BANPS> registros;
    // e.g. 25000 stored entries are fetched as 10000, 10000 and 5000.
    for (int32_t inicio = 0; inicio < quantidade; inicio += kRegistrosPorBusca) {
        const int32_t lote = std::min(kRegistrosPorBusca, quantidade - inicio);
        // Reset for each batch, so a shorter last batch holds only its own records.
        registros.assign(static_cast<size_t>(lote), tagREGEXT_BANPS{});
        if (FalhaInformada(extrato.BuscaRegistrosMovimento(
                               filial, conta, lote, posicoes.data() + inicio, registros.data()),
                           kChamadaRegistrosMovimento, interacao)) {
            return false;
        }
        for (const tagREGEXT_BANPS& registro : registros) {
            chaves.AdicionaGravado(registro, filial, conta);
        }
    }
    return true;
}

// The layout's fields in the store's order; none when it has none.
std::vector<_REGEXTLAYFIXOPS> LeCampos(int32_t leiaute, ITQCL_ImportacaoCBN& leiautes,
                                       IInteracaoImportacao& interacao) {
    uint16_t quantidade = 0;
    if (FalhaInformada(leiautes.BuscaQuantidadeCamposLayFixo(leiaute, &quantidade),
                       kChamadaQuantidadeCampos, interacao)) {
        // No fields, which Importa reports as a layout without fields.
        return {};
    }
    std::vector<_REGEXTLAYFIXOPS> campos(quantidade);
    std::vector<int32_t> posicoes(quantidade);
    // The records are asked for only when there are fields and the pointer call succeeded;
    // otherwise the fields stay value-initialized but keep their count.
    if (quantidade > 0 &&
        !FalhaInformada(leiautes.BuscaApenasPonteirosLayFixo(leiaute, quantidade, posicoes.data()),
                        kChamadaPonteirosCampos, interacao)) {
        FalhaInformada(
            leiautes.BuscaRegistrosLayFixo(leiaute, quantidade, posicoes.data(), campos.data()),
            kChamadaRegistrosCampos, interacao);
    }
    return campos;
}

// Built once, in CP-1252 like the other lines of the errors file.
const std::string kErroSemFimOfx =
    Utf8ParaCp1252("Arquivo OFX incompleto: o texto termina antes de </OFX> (ou </OFC>).");

void Conclui(GravacaoLancamentos& destino, ArquivoErros* erros, IInteracaoImportacao& interacao,
             ResultadoImportacao& resultado) {
    // Sent first, since the counts and the errors file are only final after it.
    destino.Descarrega();
    resultado.importados = destino.Importados();
    resultado.recusados = destino.Recusados();
    resultado.desconsiderados = destino.Desconsiderados();
    resultado.recusasPorMotivo = destino.PorMotivo();
    resultado.duplicados = resultado.recusasPorMotivo[static_cast<size_t>(MotivoRecusa::Duplicado)];
    resultado.servidorPerdido = destino.ServidorPerdido();
    // Closing says whether the errors file was written; in a simulation there is no file, and that
    // counts as written.
    const bool gravado = !erros || erros->Fecha();
    // A file-level error counts as refused, so an OFX with no transactions but no closing tag does
    // not land here.
    if (destino.Lidos() == 0 && destino.Recusados() == 0) {
        resultado.situacao = SituacaoImportacao::NenhumLancamento;
        interacao.Avisa({kTituloImportacao,
                         "Nenhum lançamento foi lido do arquivo. Verifique se o leiaute escolhido "
                         "é o do arquivo."});
        return;
    }
    if (destino.Recusados() == 0) {
        resultado.situacao = SituacaoImportacao::Concluida;
        // In a simulation the outcome was shown item by item, so no success message is given.
        if (!erros) {
            return;
        }
        interacao.Informa({kTituloImportacao,
                           "Importação concluída com sucesso.\n\n" + TextoContagens(resultado)});
        return;
    }
    // In a simulation the refusals were already shown, and there is no file to offer.
    if (!erros) {
        resultado.situacao = SituacaoImportacao::ConcluidaComErros;
        return;
    }
    resultado.arquivoErros = erros->Caminho();
    if (gravado) {
        resultado.situacao = SituacaoImportacao::ConcluidaComErros;
        // The person chooses whether the errors file is opened.
        if (interacao.Pergunta({kTituloImportacao,
                                "Ocorreram erros na importação.\n\n" + TextoContagens(resultado) +
                                    "\n" + TextoRecusasPorMotivo(resultado) +
                                    "\n\nDeseja visualizar o arquivo de erros?"})) {
            interacao.AbreArquivoErros(erros->Caminho());
        }
        return;
    }
    // The OS error code is turned into text, which is left out when empty.
    resultado.situacao = SituacaoImportacao::ErrosNaoGravados;
    std::string motivo = CDEVuzeagem::TextoErroSO(static_cast<uint32_t>(erros->Erro()));
    interacao.Avisa({kTituloImportacao,
                     "Ocorreram erros na importação, mas o arquivo de erros não pôde ser gravado "
                     "em " +
                         erros->Caminho() + (motivo.empty() ? "" : " (" + motivo + ")") + "."});
}

// The statements the import writes into: for Febraban 240 those of the company's bank accounts,
// for the other kinds the request's one.
ContasFebraban ExtratosDoPedido(const PedidoImportacao& pedido, IContasBancarias& contas,
                                IInteracaoImportacao& interacao) {
    // Febraban 240 takes its statements from PreparaContasFebraban; any other kind has one account
    // in one filial.
    if (pedido.tipoLeiaute == kLeiauteFebraban240) {
        return PreparaContasFebraban(contas, pedido.filial, interacao);
    }
    ContasFebraban extratos;
    extratos.contas = {static_cast<uint16_t>(pedido.conta)};
    extratos.filiais = {pedido.filial};
    return extratos;
}

// Selects each statement in turn and, when the duplicate check is on, loads its keys; false when
// the keys of some statement could not be loaded (a check that cannot run is no check).
bool PreparaExtratos(const PedidoImportacao& pedido, const ContasFebraban& extratos,
                     ITQCL_Extrato& extrato, IInteracaoImportacao& interacao,
                     ConjuntoChaves& chaves) {
    // Every pairing of account and filial is selected, and all their keys go into the same set; a
    // failed selection is reported but does not stop the loop.
    for (uint16_t conta : extratos.contas) {
        for (uint16_t filial : extratos.filiais) {
            FalhaInformada(extrato.InicializaExtrato(conta, filial), kChamadaInicializaExtrato,
                           interacao);
            if ((pedido.opcoes & kVerificaDuplicidade) &&
                !CarregaChaves(pedido, filial, conta, extrato, interacao, chaves)) {
                return false;
            }
        }
    }
    return true;
}

std::unique_ptr<ILeitorLinhas> CriaLeitor(const PedidoImportacao& pedido,
                                          std::vector<_REGEXTLAYFIXOPS> campos,
                                          const ContasFebraban& extratos, ITQCL_Extrato& extrato,
                                          IInteracaoImportacao& interacao) {
    // The Febraban reader gets the statements and the server object; the text reader gets the
    // fields by move and the period's start date.
    if (pedido.tipoLeiaute == kLeiauteFebraban240) {
        return std::make_unique<LeitorFebraban>(extratos, pedido.filial, extrato, interacao);
    }
    return std::make_unique<LeitorTexto>(pedido.tipoLeiaute, std::move(campos), pedido.dataInicial);
}

// Hands the lines between the header and the footer to the reader, each with its number in the
// file.
void LeLinhas(LinhasTexto& linhas, uint64_t cabecalho, uint64_t total, ILeitorLinhas& leitor,
              IDestinoLeitura& destino, IInteracaoImportacao& interacao) {
    for (uint64_t i = 0; i < cabecalho; ++i) {
        linhas.Proxima();
    }
    interacao.Progresso(0, total);
    for (uint64_t feitas = 1; feitas <= total; ++feitas) {
        leitor.Le(cabecalho + feitas, linhas.Proxima(), destino);
        // Progress goes out every kIntervaloProgresso lines; the caller sends the final count.
        if (feitas % kIntervaloProgresso == 0) {
            interacao.Progresso(feitas, total);
        }
    }
}

// The bank data of the request's account, when the company lists it.
std::optional<ContaBancaria> ContaEscolhida(const PedidoImportacao& pedido,
                                            IContasBancarias& contas,
                                            IInteracaoImportacao& interacao) {
    std::vector<ContaBancaria> lista;
    // A failed listing is reported and leaves no chosen account.
    if (HRESULT hr = contas.ListaContas(&lista); FAILED(hr)) {
        interacao.InformaErroServidor(hr, 0, 0);
        return std::nullopt;
    }
    for (ContaBancaria& conta : lista) {
        // The first account whose number matches.
        if (conta.conta == pedido.conta) {
            return std::move(conta);
        }
    }
    return std::nullopt;
}

// Whether the text ends inside its last transaction (that transaction's refusal says so).
bool TerminaNumaTransacao(const ArquivoOfx& ofx) {
    // The file's last transaction is in the last statement that has any; with statements of 3, 2
    // and 0 transactions, the second's last one is checked.
    for (auto e = ofx.extratos.rbegin(); e != ofx.extratos.rend(); ++e) {
        if (!e->transacoes.empty()) {
            // An incomplete transaction is refused for that reason itself, so the file-level error
            // is not added on top of it.
            return !e->transacoes.back().completa;
        }
    }
    return false;
}

// An OFX is read whole as a stream of elements; its transactions are handed over once the
// statements of other accounts are settled. The counts are of transactions.
ResultadoImportacao ImportaOfx(const PedidoImportacao& pedido, TextoArquivo& arquivo,
                               ITQCL_Extrato& extrato, IContasBancarias& contas,
                               IInteracaoImportacao& interacao, ConjuntoChaves* chaves) {
    ResultadoImportacao resultado;
    resultado.porTransacao = true;
    // Done before LeArquivoOfx, since erasing afterwards would shift the text under its views;
    // CRLF lines read as LF.
    std::erase(arquivo.texto, '\r');
    const ArquivoOfx ofx = LeArquivoOfx(arquivo.texto);
    // For OFX, linhasLidas counts transactions.
    resultado.linhasLidas = ofx.transacoes;
    const std::optional<ContaBancaria> escolhida = ContaEscolhida(pedido, contas, interacao);
    std::optional<ArquivoErros> erros;
    if (!pedido.simular) {
        // OFX has no header or footer lines.
        erros.emplace(CaminhoArquivoErros(pedido.arquivo), 0, 0);
    }
    GravacaoLancamentos destino(pedido, extrato, interacao, chaves, erros ? &*erros : nullptr,
                                "Transação");
    // When the chosen account is refused, what waits is still sent, and the import stops before
    // Conclui, with no outcome message from here.
    if (EntregaTransacoes(ofx, escolhida ? &*escolhida : nullptr, interacao, destino) ==
        EntregaOfx::ContaRecusada) {
        destino.Descarrega();
        resultado.situacao = SituacaoImportacao::ContaRecusada;
        return resultado;
    }
    // The missing end is reported only for a text that looked like OFX (an <OFX>/<OFC> element or
    // any transaction), and not when the last transaction already reports it.
    if ((ofx.ofx || ofx.transacoes > 0) && !ofx.fechado && !TerminaNumaTransacao(ofx)) {
        destino.Erro(MotivoRecusa::ArquivoIncompleto, kErroSemFimOfx);
    }
    interacao.Progresso(ofx.transacoes, ofx.transacoes);
    Conclui(destino, erros ? &*erros : nullptr, interacao, resultado);
    return resultado;
}

ResultadoImportacao Importa(const PedidoImportacao& pedido, ITQCL_Extrato& extrato,
                            ITQCL_ImportacaoCBN& leiautes, IContasBancarias& contas,
                            IInteracaoImportacao& interacao) {
    ResultadoImportacao resultado;
    const uint8_t tipo = pedido.tipoLeiaute;
    // Kinds above Febraban 240 are unknown; kinds below OFX are text layouts.
    if (tipo > kLeiauteFebraban240) {
        resultado.situacao = SituacaoImportacao::TipoDesconhecido;
        interacao.Avisa({kTituloImportacao, "O leiaute escolhido é de um tipo desconhecido (" +
                                                std::to_string(tipo) +
                                                "). Corrija o leiaute antes de importar."});
        return resultado;
    }
    const bool leiauteTexto = tipo < kLeiauteOfx;

    const ContasFebraban extratos = ExtratosDoPedido(pedido, contas, interacao);
    _REGEXTNOMEPS leiaute{};
    if (FalhaInformada(leiautes.LeLeiaute(pedido.posicaoLeiaute, &leiaute), kChamadaLeLeiaute,
                       interacao)) {
        // An unreadable layout is zeroed, so it has no header or footer lines.
        leiaute = {};
    }
    ConjuntoChaves chaves(pedido.opcoes);
    // Runs before the file is read, so nothing is imported without the check it asked for.
    if (!PreparaExtratos(pedido, extratos, extrato, interacao, chaves)) {
        resultado.situacao = SituacaoImportacao::SemVerificacao;
        interacao.Avisa({kTituloImportacao,
                         "Os lançamentos já gravados não puderam ser lidos para a verificação de "
                         "duplicidade; nada foi importado."});
        return resultado;
    }
    // Header and footer lines are a text layout's; a notice of none is no news.
    if (leiauteTexto && (leiaute.iLinhasIniDesc > 0 || leiaute.iLinhasFinDesc > 0)) {
        interacao.Informa(
            AvisoLinhasDesconsideradas(leiaute.iLinhasIniDesc, leiaute.iLinhasFinDesc));
    }

    std::vector<_REGEXTLAYFIXOPS> campos;
    if (leiauteTexto) {
        campos = LeCampos(pedido.posicaoLeiaute, leiautes, interacao);
        // A text layout with no fields cannot read anything.
        if (campos.empty()) {
            resultado.situacao = SituacaoImportacao::LeiauteSemCampos;
            interacao.MostraMensagem(kMensagemLeiauteSemCampos);
            return resultado;
        }
    }

    TextoArquivo arquivo;
    if (!LeArquivoImportado(pedido.arquivo, &arquivo)) {
        resultado.situacao = SituacaoImportacao::ArquivoNaoAberto;
        interacao.MostraMensagem(kMensagemArquivoNaoAberto);
        return resultado;
    }
    ConverteParaCp1252(arquivo.texto, tipo == kLeiauteOfx);
    // A file that is empty after conversion ends here, with no message.
    if (arquivo.texto.empty()) {
        resultado.situacao = SituacaoImportacao::ArquivoVazio;
        return resultado;
    }
    // The set is filled only when the check is on; null turns the check off in
    // GravacaoLancamentos.
    ConjuntoChaves* verifica = (pedido.opcoes & kVerificaDuplicidade) ? &chaves : nullptr;
    if (tipo == kLeiauteOfx) {
        return ImportaOfx(pedido, arquivo, extrato, contas, interacao, verifica);
    }

    LinhasTexto linhas(arquivo.texto);
    const uint64_t quantidade = linhas.Quantidade();
    // Counts larger than the file are ignored, not clipped: with 5 lines, a header of 2 and a
    // footer of 4, 4 > 3 gives no footer and 3 lines are read; the checks also keep the
    // subtractions from wrapping.
    const uint64_t cabecalho = leiaute.iLinhasIniDesc <= quantidade ? leiaute.iLinhasIniDesc : 0;
    const uint64_t rodape =
        leiaute.iLinhasFinDesc <= quantidade - cabecalho ? leiaute.iLinhasFinDesc : 0;
    const uint64_t total = quantidade - cabecalho - rodape;

    std::optional<ArquivoErros> erros;
    if (!pedido.simular) {
        erros.emplace(CaminhoArquivoErros(pedido.arquivo), cabecalho, rodape);
    }
    GravacaoLancamentos destino(pedido, extrato, interacao, verifica, erros ? &*erros : nullptr,
                                "Linha");
    const auto leitor = CriaLeitor(pedido, std::move(campos), extratos, extrato, interacao);
    // The reader turns each line into entries and hands them to destino, which writes them or
    // refuses them.
    LeLinhas(linhas, cabecalho, total, *leitor, destino, interacao);
    interacao.Progresso(total, total);
    // For text, linhasLidas counts the lines between header and footer.
    resultado.linhasLidas = total;
    Conclui(destino, erros ? &*erros : nullptr, interacao, resultado);
    return resultado;
}

}  // namespace

ResultadoImportacao ImportaExtratos(const PedidoImportacao& pedido, ITQCL_Extrato& extrato,
                                    ITQCL_ImportacaoCBN& leiautes, IContasBancarias& contas,
                                    IInteracaoImportacao& interacao) {
    // Only out-of-memory and oversized-container errors are caught; any other exception leaves
    // ImportaExtratos.
    try {
        return Importa(pedido, extrato, leiautes, contas, interacao);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // A fresh result: whatever the failed import had counted is not kept.
    ResultadoImportacao resultado;
    resultado.situacao = SituacaoImportacao::SemMemoria;
    interacao.Avisa({kTituloImportacao,
                     "Não há memória suficiente para importar o arquivo " + pedido.arquivo + "."});
    return resultado;
}
