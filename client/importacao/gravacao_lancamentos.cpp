#include "client/importacao/gravacao_lancamentos.h"

#include "client/importacao/campos.h"
#include "client/importacao/chamadas_servidor.h"
#include "foundation/text.h"

namespace {

const std::string kSufixoDuplicado = Utf8ParaCp1252(" - Lançamento Duplicado");
const std::string kMotivoGravacao = Utf8ParaCp1252("Lançamento não gravado");

}  // namespace

GravacaoLancamentos::GravacaoLancamentos(const PedidoImportacao& pedido, ITQCL_Extrato& extrato,
                                         IInteracaoImportacao& interacao, ConjuntoChaves* chaves,
                                         ArquivoErros& erros)
    : pedido_(pedido), extrato_(extrato), interacao_(interacao), chaves_(chaves), erros_(erros) {}

void GravacaoLancamentos::Lancamento(const tagREGEXT_BANPS& registro, std::string_view origem) {
    if (ValidaLancamento(registro, pedido_.dataInicial, pedido_.dataFinal) !=
        MotivoRecusa::Nenhum) {
        erros_.Adiciona(origem);
        return;
    }
    const bool doPedido = registro.iConta == 0;
    const uint16_t filial = doPedido ? pedido_.filial : registro.iFilial;
    const uint16_t conta = doPedido ? static_cast<uint16_t>(pedido_.conta) : registro.iConta;
    if (chaves_ && chaves_->Contem(registro, filial, conta)) {
        ++duplicados_;
        entrada_.assign(origem);
        entrada_ += kSufixoDuplicado;
        erros_.Adiciona(entrada_);
        return;
    }
    int32_t posicao = 0;
    if (const HRESULT hr = extrato_.Grava(0, registro, pedido_.sessao, &posicao); FAILED(hr)) {
        // One report for the import: a server gone away would otherwise give one per line.
        if (!falhaInformada_) {
            falhaInformada_ = true;
            FalhaInformada(hr, kChamadaGrava, interacao_);
        }
        erros_.Adiciona(DescreveFalha(origem, kMotivoGravacao, hr));
        return;
    }
    ++importados_;
    if (chaves_) {
        chaves_->Adiciona(registro, filial, conta);
    }
}

void GravacaoLancamentos::Erro(std::string_view texto) {
    erros_.Adiciona(texto);
}
