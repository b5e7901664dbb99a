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
    static const auto nomes = [] {
        std::array<std::string, kQuantidadeMotivos> n;
        for (size_t i = 0; i < n.size(); ++i) {
            n[i] = Utf8ParaCp1252(NomeMotivo(static_cast<MotivoRecusa>(i)));
        }
        return n;
    }();
    return nomes[static_cast<size_t>(motivo)];
}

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
      periodo_(DataQuatroDigitos(pedido.dataInicial) + " a " +
               DataQuatroDigitos(pedido.dataFinal)) {
    // "igual à linha 2", "igual à transação 2".
    std::string minuscula = unidadeCp1252_;
    minuscula.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(minuscula[0])));
    repetidoNoArquivo_ = Utf8ParaCp1252("igual à ") + minuscula + " ";
    repetidoGravado_ = Utf8ParaCp1252("igual ao lançamento nº ");
    jaGravado_ = Utf8ParaCp1252(" já gravado");
}

void GravacaoLancamentos::Lancamento(const LancamentoLido& lido) {
    ++lidos_;
    if (LinhaDeSaldo(lido.registro)) {
        ++desconsiderados_;
        if (pedido_.simular) {
            Simula(ItemSimulado::Destino::Desconsiderado, lido, MotivoRecusa::Nenhum,
                   "linha de saldo");
        }
        return;
    }
    if (lido.recusa != MotivoRecusa::Nenhum) {
        Recusa(lido, lido.recusa, lido.detalhe);
        return;
    }
    if (const MotivoRecusa motivo =
            ValidaLancamento(lido.registro, pedido_.dataInicial, pedido_.dataFinal);
        motivo != MotivoRecusa::Nenhum) {
        Recusa(lido, motivo,
               motivo == MotivoRecusa::ForaDoPeriodo ? std::string_view(periodo_) : "");
        return;
    }
    const bool doPedido = lido.registro.iConta == 0;
    const uint16_t filial = doPedido ? pedido_.filial : lido.registro.iFilial;
    const uint16_t conta = doPedido ? static_cast<uint16_t>(pedido_.conta) : lido.registro.iConta;
    if (chaves_) {
        if (const auto repetido =
                chaves_->Busca(lido.registro, filial, conta, lido.identificador)) {
            Recusa(lido, MotivoRecusa::Duplicado, DescreveRepetido(*repetido));
            return;
        }
    }
    Grava(lido, filial, conta);
}

void GravacaoLancamentos::Grava(const LancamentoLido& lido, uint16_t filial, uint16_t conta) {
    if (pedido_.simular) {
        Simula(ItemSimulado::Destino::Importado, lido, MotivoRecusa::Nenhum, {});
    } else {
        int32_t posicao = 0;
        if (const HRESULT hr = extrato_.Grava(0, lido.registro, pedido_.sessao, &posicao);
            FAILED(hr)) {
            // One report for the import: a server gone away would otherwise give one per line.
            if (!falhaInformada_) {
                falhaInformada_ = true;
                FalhaInformada(hr, kChamadaGrava, interacao_);
            }
            servidorPerdido_ = servidorPerdido_ || ServidorFoiEmbora(hr);
            Recusa(lido, MotivoRecusa::NaoGravado, CodigoHexa(hr));
            return;
        }
    }
    ++importados_;
    if (chaves_) {
        chaves_->AdicionaDoArquivo(lido.registro, filial, conta, lido.identificador, lido.numero);
    }
}

void GravacaoLancamentos::Recusa(const LancamentoLido& lido, MotivoRecusa motivo,
                                 std::string_view detalhe) {
    ++recusados_;
    ++porMotivo_[static_cast<size_t>(motivo)];
    // "Linha 12: <reason> - <text>", in one buffer for the whole import.
    entrada_.assign(unidadeCp1252_);
    entrada_ += ' ';
    entrada_ += std::to_string(lido.numero);
    entrada_ += ": ";
    const size_t inicio = entrada_.size();
    entrada_ += NomeCp1252(motivo);
    if (!detalhe.empty()) {
        entrada_ += ": ";
        entrada_ += detalhe;
    }
    if (pedido_.simular) {
        Simula(ItemSimulado::Destino::Recusado, lido, motivo,
               std::string_view(entrada_).substr(inicio));
        return;
    }
    entrada_ += " - ";
    entrada_ += lido.origem;
    erros_->Adiciona(entrada_);
}

void GravacaoLancamentos::Erro(MotivoRecusa motivo, std::string_view texto) {
    ++recusados_;
    ++porMotivo_[static_cast<size_t>(motivo)];
    if (pedido_.simular) {
        ItemSimulado item;
        item.destino = ItemSimulado::Destino::Recusado;
        item.motivo = motivo;
        item.descricao = Cp1252ParaUtf8(texto);
        interacao_.Simulado(item);
        return;
    }
    erros_->Adiciona(texto);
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
    std::replace(item.origem.begin(), item.origem.end(), '\n', ' ');
    interacao_.Simulado(item);
}

const std::string& GravacaoLancamentos::DescreveRepetido(const Repetido& repetido) {
    detalhe_.assign(repetido.gravado ? repetidoGravado_ : repetidoNoArquivo_);
    detalhe_ += std::to_string(repetido.numero);
    if (repetido.gravado) {
        detalhe_ += jaGravado_;
    }
    return detalhe_;
}
