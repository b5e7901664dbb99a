/*
 * Fills a PreviaImportacao from the callbacks of a simulated import. Notices, warnings and the
 * other-account question all go into avisos, while numbered messages and failed server results are
 * kept apart. Simulado counts every item by its destino but copies only the first kLinhasPrevia
 * into display rows. The entry record's fixed-size CP-1252 fields are converted to UTF-8 here.
 */
#include "client/razuda/importacao/previa_importacao.h"

#include <cstring>
#include <string_view>

#include "client/importacao/campos.h"
#include "foundation/text.h"

namespace {

// strnlen caps the length at the buffer size, so a field filled to its end with no terminating
// zero is read whole and no further.
std::string TextoDoCampo(const char* campo, size_t tamanho) {
    return Cp1252ParaUtf8(std::string_view(campo, strnlen(campo, tamanho)));
}

// The entry's date as people write it, or the text read when it is no date.
std::string DataLida(const tagREGEXT_BANPS& r) {
    // A result of 0 from DataDoLancamento falls back to the raw text of the date field.
    const uint16_t data = DataDoLancamento(r);
    return data != 0 ? DataQuatroDigitos(data) : TextoDoCampo(r.Data, sizeof r.Data);
}

std::string Situacao(const ItemSimulado& item) {
    switch (item.destino) {
        case ItemSimulado::Destino::Importado:
            return "A importar";
        case ItemSimulado::Destino::Desconsiderado:
            return "Saldo (não importada)";
        case ItemSimulado::Destino::Recusado:
            break;
    }
    // Reached for Recusado (or any value outside the enum), giving "Recusada: " followed by the
    // item's description.
    return "Recusada: " + item.descricao;
}

}  // namespace

void InteracaoPrevia::Informa(const MensagemImportacao& mensagem) {
    previa_.avisos.push_back(mensagem.texto);
}

void InteracaoPrevia::Avisa(const MensagemImportacao& mensagem) {
    previa_.avisos.push_back(mensagem.texto);
}

bool InteracaoPrevia::ConfirmaOutraConta(const MensagemImportacao& mensagem) {
    previa_.avisos.push_back(mensagem.texto);
    // Answers yes, so the preview goes on as the import would once confirmed, the question kept
    // among the notices.
    return true;
}

void InteracaoPrevia::MostraMensagem(uint32_t numero) {
    previa_.mensagens.push_back(numero);
}

void InteracaoPrevia::InformaErroServidor(HRESULT hr, uint32_t, uint32_t) {
    previa_.falhas.push_back(hr);
}

void InteracaoPrevia::Simulado(const ItemSimulado& item) {
    switch (item.destino) {
        case ItemSimulado::Destino::Importado:
            ++previa_.importados;
            break;
        case ItemSimulado::Destino::Recusado:
            ++previa_.recusados;
            break;
        case ItemSimulado::Destino::Desconsiderado:
            ++previa_.desconsiderados;
            break;
    }
    // The counters above run for every item, so the totals cover the whole file even after the row
    // limit is reached.
    if (previa_.linhas.size() >= kLinhasPrevia) {
        return;
    }
    LinhaPrevia linha;
    linha.destino = item.destino;
    linha.numero = item.numero;
    linha.situacao = Situacao(item);
    linha.origem = item.origem;
    // An item without a record keeps empty date, description and amount, and no sign.
    if (const tagREGEXT_BANPS* r = item.registro) {
        linha.data = DataLida(*r);
        linha.documento = r->Documento;
        linha.historico = TextoDoCampo(r->cHistBco, sizeof r->cHistBco);
        linha.valor = r->Valor;
        linha.natureza = r->Natureza;
    }
    previa_.linhas.push_back(std::move(linha));
}
