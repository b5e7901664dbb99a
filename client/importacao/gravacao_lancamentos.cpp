/*
 * Routes each entry a reader hands over. Balance rows are counted and skipped. Refused entries
 * become errors-file lines, or are shown to the person in a simulation. Accepted entries are
 * stored at once through Grava, or queued in aceitos_ for GravaLote. Descarrega sends the queue,
 * falls back to one-by-one writes when the server answers E_NOTIMPL, and then replays each answer
 * through Gravado in file order, putting back between them the errors-file lines held in
 * errosAdiados_. entrada_ and detalhe_ are reused buffers, so each line is built and handed on
 * before the next is built.
 */
#include "client/importacao/gravacao_lancamentos.h"

#include <algorithm>
#include <cctype>

#include "client/importacao/campos.h"
#include "client/importacao/chamadas_servidor.h"
#include "client/importacao/linhas_saldo.h"
#include "foundation/text.h"

namespace {

// The names of the reasons as the errors file writes them.
const std::string& NomeCp1252(MotivoRecusa motivo) {
    // Built once, on first use, so each reason is converted to CP-1252 only once; the array is
    // indexed by the reason's numeric value.
    static const auto nomes = [] {
        std::array<std::string, kQuantidadeMotivos> n;
        for (size_t i = 0; i < n.size(); ++i) {
            n[i] = Utf8ParaCp1252(NomeMotivo(static_cast<MotivoRecusa>(i)));
        }
        return n;
    }();
    return nomes[static_cast<size_t>(motivo)];
}

// Gravado keeps the flag once either code is seen, so later successes do not clear it.
bool ServidorFoiEmbora(HRESULT hr) {
    return hr == RPC_E_DISCONNECTED || hr == RPC_S_SERVER_UNAVAILABLE_HR;
}

}  // namespace

GravacaoLancamentos::GravacaoLancamentos(const PedidoImportacao& pedido, ITQCL_Extrato& extrato,
                                         IInteracaoImportacao& interacao, ConjuntoChaves* chaves,
                                         ArquivoErros* erros, std::string_view unidade)
    : pedido_(pedido),
      extrato_(extrato),
      interacao_(interacao),
      chaves_(chaves),
      erros_(erros),
      unidade_(unidade),
      unidadeCp1252_(Utf8ParaCp1252(unidade)),
      periodo_(DataQuatroDigitos(pedido.dataInicial) + " a " + DataQuatroDigitos(pedido.dataFinal)),
      lote_(pedido.simular ? nullptr : ExtensaoLote(extrato)) {
    // Waiting keys are kept only when entries can wait (a list call outside a simulation) and the
    // duplicate check is on.
    if (lote_ && chaves_) {
        chavesAceitas_.emplace(pedido.opcoes);
    }
    // "igual à linha 2", "igual à transação 2".
    std::string minuscula = unidadeCp1252_;
    // Only the first byte is lowercased, so "Linha" gives the detail "igual à linha 2".
    minuscula.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(minuscula[0])));
    repetidoNoArquivo_ = Utf8ParaCp1252("igual à ") + minuscula + " ";
    repetidoGravado_ = Utf8ParaCp1252("igual ao lançamento nº ");
    jaGravado_ = Utf8ParaCp1252(" já gravado");
}

void GravacaoLancamentos::Lancamento(const LancamentoLido& lido) {
    ++lidos_;
    // A balance row counts as read and as disregarded, never as refused.
    if (LinhaDeSaldo(lido.registro)) {
        ++desconsiderados_;
        if (pedido_.simular) {
            Simula(ItemSimulado::Destino::Desconsiderado, lido, MotivoRecusa::Nenhum,
                   "linha de saldo");
        }
        return;
    }
    // A refusal already decided by the reader takes the place of validation.
    if (lido.recusa != MotivoRecusa::Nenhum) {
        Recusa(lido, lido.recusa, lido.detalhe);
        return;
    }
    if (const MotivoRecusa motivo =
            ValidaLancamento(lido.registro, pedido_.dataInicial, pedido_.dataFinal);
        motivo != MotivoRecusa::Nenhum) {
        // Only the out-of-period reason carries a detail, the period itself.
        Recusa(lido, motivo,
               motivo == MotivoRecusa::ForaDoPeriodo ? std::string_view(periodo_) : "");
        return;
    }
    // iConta 0 means the entry names no statement, so both filial and conta come from the request;
    // otherwise both come from the entry.
    const bool doPedido = lido.registro.iConta == 0;
    const uint16_t filial = doPedido ? pedido_.filial : lido.registro.iFilial;
    const uint16_t conta = doPedido ? static_cast<uint16_t>(pedido_.conta) : lido.registro.iConta;
    if (chaves_) {
        // When the key matches a waiting entry, the list is sent first so that entry is either in
        // chaves_ (stored) or absent (refused); the lookup below then answers as it would one by
        // one.
        if (!aceitos_.empty() &&
            chavesAceitas_->Busca(lido.registro, filial, conta, lido.identificador)) {
            // Whether it repeats a waiting entry depends on that entry being stored.
            Descarrega();
        }
        if (const auto repetido =
                chaves_->Busca(lido.registro, filial, conta, lido.identificador)) {
            Recusa(lido, MotivoRecusa::Duplicado, DescreveRepetido(*repetido));
            return;
        }
    }
    Grava(lido, filial, conta);
}

void GravacaoLancamentos::Grava(const LancamentoLido& lido, uint16_t filial, uint16_t conta) {
    // The record is copied; origem and identificador stay views into the reader's text.
    const Aceito aceito{lido.registro, lido.numero, lido.origem, lido.identificador, filial, conta};
    if (pedido_.simular) {
        Simula(ItemSimulado::Destino::Importado, lido, MotivoRecusa::Nenhum, {});
        // A simulated entry counts as imported and adds its key, so a later repeat in the file is
        // refused as a duplicate.
        Gravado(aceito, S_OK);
        return;
    }
    if (!lote_) {
        int32_t posicao = 0;
        // Without the list call each entry is written at once at position 0.
        Gravado(aceito, extrato_.Grava(0, lido.registro, pedido_.sessao, &posicao));
        return;
    }
    // GravaLote takes one filial and conta, so an entry of another statement sends the waiting
    // ones first.
    if (!aceitos_.empty() &&
        (aceitos_.front().filial != filial || aceitos_.front().conta != conta)) {
        Descarrega();
    }
    aceitos_.push_back(aceito);
    // Waiting keys live only here; chaves_ gets them in Gravado, after the server stores them.
    if (chavesAceitas_) {
        chavesAceitas_->AdicionaDoArquivo(lido.registro, filial, conta, lido.identificador,
                                          lido.numero);
    }
    // With 2600 accepted entries of one statement the lists hold 1000, 1000 and 600; the last is
    // sent by Descarrega from Conclui.
    if (aceitos_.size() >= kEntradasPorLote) {
        Descarrega();
    }
}

void GravacaoLancamentos::Gravado(const Aceito& aceito, HRESULT hr) {
    if (FAILED(hr)) {
        // One report for the import: a server gone away would otherwise give one per line.
        if (!falhaInformada_) {
            falhaInformada_ = true;
            FalhaInformada(hr, kChamadaGrava, interacao_);
        }
        servidorPerdido_ = servidorPerdido_ || ServidorFoiEmbora(hr);
        // A failed write becomes a NaoGravado refusal with the HRESULT in hex; its key is not
        // added, so a later repeat is not refused as a duplicate.
        RecusaNaoGravado(aceito, hr);
        return;
    }
    ++importados_;
    if (chaves_) {
        chaves_->AdicionaDoArquivo(aceito.registro, aceito.filial, aceito.conta,
                                   aceito.identificador, aceito.numero);
    }
}

void GravacaoLancamentos::Descarrega() {
    if (aceitos_.empty()) {
        return;
    }
    const auto n = static_cast<int32_t>(aceitos_.size());
    const uint16_t filial = aceitos_.front().filial;
    const uint16_t conta = aceitos_.front().conta;
    // These buffers are reused from list to list; resultados_ starts at S_OK for each entry.
    registros_.clear();
    for (const Aceito& a : aceitos_) {
        registros_.push_back(a.registro);
    }
    resultados_.assign(aceitos_.size(), S_OK);
    posicoes_.assign(aceitos_.size(), 0);
    HRESULT hr = lote_->GravaLote(filial, conta, n, registros_.data(), pedido_.sessao,
                                  resultados_.data(), posicoes_.data());
    if (hr == E_NOTIMPL) {
        // A server without the list call: entry by entry from now on.
        lote_ = nullptr;
        // The same list goes out through GravaUmAUm, and lote_ being null makes Grava write later
        // entries at once.
        hr = GravaUmAUm(extrato_, filial, conta, n, registros_.data(), pedido_.sessao,
                        resultados_.data(), posicoes_.data());
    }
    // A failure of the whole call is given to every entry of the list.
    if (FAILED(hr)) {
        resultados_.assign(aceitos_.size(), hr);
    }
    // Moved out and cleared before the answers are replayed: a refusal from Gravado must find the
    // queue empty so that AdicionaErro writes it at once instead of holding it again.
    const std::vector<Aceito> aceitos = std::move(aceitos_);
    const std::vector<std::pair<size_t, std::string>> adiados = std::move(errosAdiados_);
    aceitos_.clear();
    errosAdiados_.clear();
    // Drops the waiting keys by rebuilding the set with the request's options.
    if (chavesAceitas_) {
        chavesAceitas_.emplace(pedido_.opcoes);
    }
    size_t proximoAdiado = 0;
    // A line held with k entries waiting goes after the answers of entries 0 to k-1 and before
    // that of entry k; with k 3 it is written just before Gravado(aceitos[3]).
    for (size_t i = 0; i < aceitos.size(); ++i) {
        for (; proximoAdiado < adiados.size() && adiados[proximoAdiado].first <= i;
             ++proximoAdiado) {
            erros_->Adiciona(adiados[proximoAdiado].second);
        }
        Gravado(aceitos[i], resultados_[i]);
    }
    // Lines held after the last entry was queued go last.
    for (; proximoAdiado < adiados.size(); ++proximoAdiado) {
        erros_->Adiciona(adiados[proximoAdiado].second);
    }
}

void GravacaoLancamentos::AdicionaErro(std::string_view texto) {
    // With nothing waiting, no earlier entry's line can still be pending, so this one goes
    // straight out.
    if (aceitos_.empty()) {
        erros_->Adiciona(texto);
    } else {
        // The count of waiting entries lets Descarrega put this line back in file order.
        errosAdiados_.emplace_back(aceitos_.size(), std::string(texto));
    }
}

void GravacaoLancamentos::Recusa(const LancamentoLido& lido, MotivoRecusa motivo,
                                 std::string_view detalhe) {
    // inicio lets the simulation show only "<reason>[: detail]", without the "<unit> N: " prefix.
    const size_t inicio = MontaEntrada(lido.numero, motivo, detalhe);
    if (pedido_.simular) {
        Simula(ItemSimulado::Destino::Recusado, lido, motivo,
               std::string_view(entrada_).substr(inicio));
        return;
    }
    // Only the errors file gets the file's text of the entry.
    entrada_ += " - ";
    entrada_ += lido.origem;
    AdicionaErro(entrada_);
}

void GravacaoLancamentos::RecusaNaoGravado(const Aceito& aceito, HRESULT hr) {
    // Reached only from Gravado on a failed write; a simulation always passes S_OK.
    MontaEntrada(aceito.numero, MotivoRecusa::NaoGravado, CodigoHexa(hr));
    entrada_ += " - ";
    entrada_ += aceito.origem;
    AdicionaErro(entrada_);
}

size_t GravacaoLancamentos::MontaEntrada(uint64_t numero, MotivoRecusa motivo,
                                         std::string_view detalhe) {
    // Each refusal counts once overall and once under its reason.
    ++recusados_;
    ++porMotivo_[static_cast<size_t>(motivo)];
    // "Linha 12: <reason> - <text>", in one buffer for the whole import.
    entrada_.assign(unidadeCp1252_);
    entrada_ += ' ';
    entrada_ += std::to_string(numero);
    entrada_ += ": ";
    const size_t inicio = entrada_.size();
    entrada_ += NomeCp1252(motivo);
    if (!detalhe.empty()) {
        entrada_ += ": ";
        entrada_ += detalhe;
    }
    return inicio;
}

// A file-level error counts as a refusal; in a simulation it is shown with no unit, number or
// record.
void GravacaoLancamentos::Erro(MotivoRecusa motivo, std::string_view texto) {
    ++recusados_;
    ++porMotivo_[static_cast<size_t>(motivo)];
    if (pedido_.simular) {
        ItemSimulado item;
        item.destino = ItemSimulado::Destino::Recusado;
        item.motivo = motivo;
        // texto is in CP-1252, as the errors file writes it, so it is converted back for the
        // person.
        item.descricao = Cp1252ParaUtf8(texto);
        interacao_.Simulado(item);
        return;
    }
    AdicionaErro(texto);
}

void GravacaoLancamentos::Simula(ItemSimulado::Destino destino, const LancamentoLido& lido,
                                 MotivoRecusa motivo, std::string_view descricao) {
    ItemSimulado item;
    item.destino = destino;
    item.unidade = unidade_;
    item.numero = lido.numero;
    item.registro = &lido.registro;
    item.motivo = motivo;
    item.descricao = Cp1252ParaUtf8(descricao);
    // An OFX transaction spans lines; told on one, as the errors file writes it.
    item.origem = Cp1252ParaUtf8(lido.origem);
    // e.g. "<STMTTRN>\n<TRNAMT>5.00" is shown as "<STMTTRN> <TRNAMT>5.00".
    std::replace(item.origem.begin(), item.origem.end(), '\n', ' ');
    interacao_.Simulado(item);
}

const std::string& GravacaoLancamentos::DescreveRepetido(const Repetido& repetido) {
    // A stored entry gives "igual ao lançamento nº 7 já gravado"; one earlier in the file gives
    // "igual à linha 7".
    detalhe_.assign(repetido.gravado ? repetidoGravado_ : repetidoNoArquivo_);
    detalhe_ += std::to_string(repetido.numero);
    if (repetido.gravado) {
        detalhe_ += jaGravado_;
    }
    return detalhe_;
}
