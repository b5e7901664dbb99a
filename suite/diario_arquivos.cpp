/*
 * Groups the load's entries by month into CNLC record files, writes each with its CNLH complement
 * file under a temporary name, then renames them all into place and deletes the files of months
 * the new load no longer has. Prepara must run before Conclui, since Conclui renames whatever
 * Prepara listed in arquivos_. The destructor removes any temporaries that were never renamed.
 */
#include "suite/diario_arquivos.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "foundation/acesso_arquivos.h"
#include "foundation/paths.h"
#include "foundation/suite/diario_contabil.h"

// Any entry still listed was never renamed. After a successful Conclui the list is empty, so
// nothing is removed here.
GravacaoDiario::~GravacaoDiario() {
    for (const Arquivo& a : arquivos_) {
        std::remove(a.temporario.c_str());
    }
}

bool GravacaoDiario::GravaTemporario(const std::string& nome, const std::string& bytes,
                                     std::string& erro) {
    const std::string final = JuntaCaminho(pasta_, nome);
    // The process id in the suffix keeps two processes loading into the same folder from writing
    // the same temporary name.
    const std::string temporario = final + ".tmp" + std::to_string(::getpid());
    // The file is listed before it is written, so a partly written file is still removed by the
    // destructor.
    arquivos_.push_back({temporario, final});
    if (!GravaArquivoNaPasta(temporario, bytes)) {
        erro = temporario + ": não foi possível gravar (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool GravacaoDiario::Prepara(const std::string& pasta, const Carga& carga, std::string& erro) {
    pasta_ = pasta;
    std::map<uint16_t, std::string> registros;
    for (const Carga::Lancamento& l : carga.lancamentos) {
        // std::map keeps months in order. A month's first entry starts its file with a zeroed
        // record 0, so June with six entries gets 7 × 36 bytes.
        std::string& arquivo = registros[l.mesano];
        if (arquivo.empty()) {
            arquivo.assign(sizeof(REG_LANCAMENTO_CNLC), '\0');  // record 0
        }
        arquivo.append(reinterpret_cast<const char*>(&l.reg), sizeof l.reg);
    }
    for (const auto& [mesano, bytes] : registros) {
        meses_.insert(mesano);
        const auto it = carga.complementos.find(mesano);
        const std::string complementos =
            it == carga.complementos.end() ? std::string(1, '\0') : it->second;
        if (!GravaTemporario(NomeArquivoLancamentos(mesano), bytes, erro) ||
            !GravaTemporario(NomeArquivoComplementos(mesano), complementos, erro)) {
            return false;
        }
    }
    return true;
}

bool GravacaoDiario::Conclui(const std::set<uint16_t>& mesesAnteriores, std::string& erro) {
    for (const Arquivo& a : arquivos_) {
        // A failed rename returns at once. Files already renamed stay in place, and the remaining
        // temporaries are removed by the destructor.
        if (std::rename(a.temporario.c_str(), a.final.c_str()) != 0) {
            erro = a.final + ": não foi possível gravar (" + std::strerror(errno) + ")";
            return false;
        }
    }
    arquivos_.clear();
    // Only months missing from this load are deleted, and failures to remove them are ignored.
    for (uint16_t mesano : mesesAnteriores) {
        if (meses_.count(mesano) == 0) {
            std::remove(JuntaCaminho(pasta_, NomeArquivoLancamentos(mesano)).c_str());
            std::remove(JuntaCaminho(pasta_, NomeArquivoComplementos(mesano)).c_str());
        }
    }
    return true;
}
