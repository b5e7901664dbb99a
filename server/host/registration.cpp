/*
 * Writes and removes the server's class registration under HKEY_CLASSES_ROOT and, for the service
 * mode, a systemd unit file. RegistraServidor first clears any earlier service setup. It then
 * writes the application entry, the optional service values and unit, each class's ProgID, CLSID
 * and interface keys, and finally the type library. It stops at the first write that fails and
 * returns that code. DesregistraServidor deletes the same keys and the unit, ignoring failures one
 * by one.
 */
#include "server/host/registration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/registry.h"
#include "server/host/service_unit.h"
#include "server/host/typelib/identifiers.h"

namespace {

std::string ChaveAppId() {
    return "AppID\\" + TextoGuid(APPID_RIVEDU);
}

// Sets the default value (and optionally one named value) of a key under SOFTWARE\Classes.
long Grava(const std::string& chave, const std::string& padrao, std::string* erro,
           const char* nome = nullptr, const std::string& valor = {}) {
    CRegistro reg;
    // Each step runs only while the previous one succeeded, so r keeps the first error. An empty
    // padrao leaves the default value alone, which the calls that only add a named value rely on.
    long r = reg.Cria(HKEY_CLASSES_ROOT, chave);
    if (r == ERROR_SUCCESS && !padrao.empty()) {
        r = reg.GravaTexto("", padrao);
    }
    if (r == ERROR_SUCCESS && nome) {
        r = reg.GravaTexto(nome, valor);
    }
    if (r != ERROR_SUCCESS && erro) {
        *erro = reg.Erro();
    }
    return r;
}

void RemoveChave(const std::string& chave) {
    ExcluiChaveRegistro(HKEY_CLASSES_ROOT, chave);
}

std::string CaminhoUnidade() {
    return PastaUnidadesSystemd() + "/" + kArquivoUnidade;
}

// Removes the service: its unit file and the LocalService values of the application entry.
void RemoveServico() {
    std::error_code ec;
    // The error_code overload keeps a missing unit file from throwing, so removal is best effort.
    std::filesystem::remove(CaminhoUnidade(), ec);
    CRegistro reg;
    // When the AppID key cannot be opened, both values are left as they are.
    if (reg.Abre(HKEY_CLASSES_ROOT, ChaveAppId(), true) == ERROR_SUCCESS) {
        reg.ExcluiValor("LocalService");
        reg.ExcluiValor("ServiceParameters");
    }
}

long InstalaServico(const std::string& programa, std::string* erro) {
    std::string texto;
    // A program path that TextoUnidadeServico cannot put in a unit is reported as
    // ERROR_INVALID_DATA before anything is written.
    if (!TextoUnidadeServico(programa, &texto)) {
        if (erro) {
            *erro = "Caminho do programa impróprio para uma unidade do systemd: " + programa;
        }
        return ERROR_INVALID_DATA;
    }
    std::error_code ec;
    std::filesystem::create_directories(PastaUnidadesSystemd(), ec);
    std::ofstream unidade(CaminhoUnidade(), std::ios::trunc);
    unidade << texto;
    unidade.close();
    // close() flushes the stream, so checking it afterwards also catches write errors that only
    // appear at the flush.
    if (!unidade) {
        if (erro) {
            *erro = "Não foi possível gravar " + CaminhoUnidade();
        }
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

}  // namespace

std::string PastaUnidadesSystemd() {
    const char* pasta = std::getenv("VOZ_SYSTEMD_DIR");
    // An unset VOZ_SYSTEMD_DIR and an empty one both fall back to the system folder.
    return pasta && *pasta ? pasta : "/etc/systemd/system";
}

long RegistraServidor(const std::string& programa, bool comoServico, std::string* erro) {
    // Because the service setup is removed first, registering without comoServico also undoes an
    // earlier service registration.
    RemoveServico();
    const std::string appId = TextoGuid(APPID_RIVEDU);
    const std::string libId = TextoGuid(LIBID_RIVEDULib);
    long r = Grava(ChaveAppId(), kNomeServico, erro);
    if (r == ERROR_SUCCESS) {
        r = Grava("AppID\\RIVEDU.EXE", "", erro, "AppID", appId);
    }
    if (r == ERROR_SUCCESS && comoServico) {
        r = Grava(ChaveAppId(), "", erro, "LocalService", kNomeServico);
        if (r == ERROR_SUCCESS) {
            r = Grava(ChaveAppId(), "", erro, "ServiceParameters", "-Service");
        }
        if (r == ERROR_SUCCESS) {
            r = InstalaServico(programa, erro);
        }
    }
    for (const auto& classe : kClassesServidor) {
        // The check sits at the top of the loop, so a failure in the service steps or in an
        // earlier class skips every remaining class.
        if (r != ERROR_SUCCESS) {
            break;
        }
        const std::string descricao = std::string(classe.nome) + " Class";
        const std::string clsid = TextoGuid(classe.clsid);
        const std::string progId(classe.progId);
        const std::string independente(classe.progIdIndependente);
        const std::string chaveClasse = "CLSID\\" + clsid;
        // The versioned ProgID and the version-independent one get the same description and CLSID.
        // CurVer then points the independent one at the versioned one.
        for (const std::string& chave : {progId, independente}) {
            if (r == ERROR_SUCCESS)
                r = Grava(chave, descricao, erro);
            if (r == ERROR_SUCCESS)
                r = Grava(chave + "\\CLSID", clsid, erro);
        }
        if (r == ERROR_SUCCESS)
            r = Grava(independente + "\\CurVer", progId, erro);
        if (r == ERROR_SUCCESS)
            r = Grava(chaveClasse, descricao, erro, "AppID", appId);
        if (r == ERROR_SUCCESS)
            r = Grava(chaveClasse + "\\ProgID", progId, erro);
        if (r == ERROR_SUCCESS)
            r = Grava(chaveClasse + "\\VersionIndependentProgID", independente, erro);
        if (r == ERROR_SUCCESS)
            r = Grava(chaveClasse + "\\LocalServer32", programa, erro);
        if (r == ERROR_SUCCESS)
            r = Grava(chaveClasse + "\\TypeLib", libId, erro);
        const std::string chaveInterface = "Interface\\" + TextoGuid(classe.iid);
        if (r == ERROR_SUCCESS)
            r = Grava(chaveInterface, std::string(classe.interfaceNome), erro);
        if (r == ERROR_SUCCESS)
            r = Grava(chaveInterface + "\\TypeLib", libId, erro, "Version", "1.0");
    }
    if (r == ERROR_SUCCESS)
        r = Grava("TypeLib\\" + libId + "\\1.0", "RIVEDULib", erro);
    if (r == ERROR_SUCCESS)
        r = Grava("TypeLib\\" + libId + "\\1.0\\0\\linux", programa, erro);
    return r;
}

long DesregistraServidor(std::string*) {
    // No result is checked, so unregistering an absent or partial registration still returns
    // success.
    RemoveChave(ChaveAppId());
    RemoveChave("AppID\\RIVEDU.EXE");
    RemoveServico();
    for (const auto& classe : kClassesServidor) {
        RemoveChave(std::string(classe.progId));
        RemoveChave(std::string(classe.progIdIndependente));
        RemoveChave("CLSID\\" + TextoGuid(classe.clsid));
        RemoveChave("Interface\\" + TextoGuid(classe.iid));
    }
    RemoveChave("TypeLib\\" + TextoGuid(LIBID_RIVEDULib));
    return ERROR_SUCCESS;
}
