/*
 * Reads installation folders and company data folders from the machine hive and joins folder
 * paths. Every lookup goes through LePasta, which opens a key and reads one text value, then
 * returns it with a final "/" or returns kErroRegistro. The fixed installation names are thin
 * wrappers over PastaInstalacao. Company folders are read from a key built from the company's
 * name.
 */
#include "foundation/paths.h"

#include "foundation/registry.h"

namespace {

// `pasta` is written only on success. A missing key or value returns kErroRegistro and leaves it
// as it was.
int LePasta(Raiz raiz, const std::string& chave, std::string_view valor, std::string& pasta) {
    CRegistro reg;
    std::string texto;
    if (reg.Abre(raiz, chave) != ERROR_SUCCESS || reg.LeTexto(valor, texto) != ERROR_SUCCESS) {
        return kErroRegistro;
    }
    pasta = ComBarraFinal(std::move(texto));
    return 0;
}

int PastaInstalacao(std::string_view valor, std::string& pasta) {
    return LePasta(HKEY_LOCAL_MACHINE, std::string(kChaveVozerovire), valor, pasta);
}

}  // namespace

std::string ComBarraFinal(std::string texto) {
    // An empty text stays empty rather than becoming "/".
    if (!texto.empty() && texto.back() != '/') {
        texto += '/';
    }
    return texto;
}

std::string CaminhoInstalacao(std::string_view valor) {
    std::string pasta;
    return PastaInstalacao(valor, pasta) == 0 ? pasta : std::string();
}

int CaminhoMensagens(std::string& pasta) {
    return PastaInstalacao("Mensagens", pasta);
}
int CaminhoRelatorios(std::string& pasta) {
    return PastaInstalacao("Relatorios", pasta);
}
int CaminhoAjuda(std::string& pasta) {
    return PastaInstalacao("Ajuda", pasta);
}
int CaminhoCadastros(std::string& pasta) {
    return PastaInstalacao("Cadastros", pasta);
}
int CaminhoImagens(std::string& pasta) {
    return PastaInstalacao("Imagens", pasta);
}

bool CaminhoEmpresa(std::string_view valor, std::string_view empresa, std::string& pasta) {
    // kChaveVozerovire followed by "Empresas\<empresa>" is the company's key, for example
    // "...Empresas\EMP1".
    const std::string chave = std::string(kChaveVozerovire) + "Empresas\\" + std::string(empresa);
    return LePasta(HKEY_LOCAL_MACHINE, chave, valor, pasta) == 0;
}

std::string JuntaCaminho(std::string_view pasta, std::string_view nome) {
    if (pasta.empty()) {
        return std::string(nome);
    }
    if (nome.empty()) {
        return std::string(pasta);
    }
    const bool barraPasta = pasta.back() == '/';
    const bool barraNome = nome.front() == '/';
    // With slashes on both sides, one is dropped: "/a/" + "/b" gives "/a/b". With slashes on
    // neither, one is added.
    if (barraPasta && barraNome) {
        nome.remove_prefix(1);
    }
    std::string saida(pasta);
    if (!barraPasta && !barraNome) {
        saida += '/';
    }
    return saida + std::string(nome);
}
