/*
 * Decides whether the worker runs, from the user's choices, limits in time or on a process, the
 * listed programs and the schedule. Encender and Apagar unfreeze or freeze the worker and set
 * activo_ without telling anyone; their callers finish changing the limit and the schedule, then
 * call Avisar, so observers read a settled state. Mirar is the periodic way in: the limit first,
 * then the schedule. While a failed creation is being reported, informandoError_ turns away
 * choices by hand, the watch's news and the schedule's check. Closing is Detener, then Esperar.
 */
#include "engine/keep_awake.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {
namespace {

// Adding 32 gives the small letter: É (0xC9) becomes é (0xE9). × is left out because 0xD7 + 32 is
// 0xF7, the sign ÷.
wchar_t Plegada(wchar_t c) noexcept {
  // A to Z, and À to Þ but for ×: the capitals that file names are typed with.
  if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  return c;
}

}  // namespace

bool MismoPrograma(std::wstring_view a, std::wstring_view b) noexcept {
  // Names of different lengths are unequal, so "obs64" does not match "obs64.exe"; the extension
  // must already be there.
  return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) { return Plegada(x) == Plegada(y); });
}

KeepAwake::KeepAwake(WorkerFactory makeWorker, FailureReport reportFailure, double ahora)
    : makeWorker_(std::move(makeWorker)), reportFailure_(std::move(reportFailure)) {
  // Whole minutes, as the pickers show them: a bound the user sets to 22:00 is 22:00:00, not
  // 22:00 plus the seconds of the moment the program started.
  horario_.desde = MinutoEntero(ahora);
  // Equal bounds make an empty window, so this start-up schedule contains no moment of the day.
  horario_.hasta = horario_.desde;
  elegido_ = horario_;
}

// Members go in reverse order of declaration: Hilo first, while the run flag it refers to still
// exists.
KeepAwake::~KeepAwake() = default;

Subscription KeepAwake::Observe(std::function<void()> changed) {
  return views_.Add(std::move(changed));
}

Subscription KeepAwake::ObserveFin(std::function<void(const Limite&)> ended) {
  return fin_.Add(std::move(ended));
}

Subscription KeepAwake::ObserveProgramas(std::function<void()> changed) {
  return programasChanged_.Add(std::move(changed));
}

// The order is a precedence: a limit hides running programs, and they hide the schedule. AMano is
// what remains when none of these explains the activity.
Motivo KeepAwake::MotivoActual() const noexcept {
  if (!activo_) return Motivo::Ninguno;
  switch (limite_.tipo) {
    case Limite::Tipo::Hora:
      return Motivo::Hora;
    case Limite::Tipo::Proceso:
      return Motivo::Proceso;
    case Limite::Tipo::Ninguno:
      break;
  }
  if (!enMarcha_.empty()) return Motivo::Programas;
  return HorarioLoQuiere() ? Motivo::Horario : Motivo::AMano;
}

bool KeepAwake::HorarioTerminaManana() const noexcept {
  // For 22:00 to 06:00, a look at 23:00 finds 06:00 already past today, so the end is tomorrow; at
  // 01:00 it is still ahead.
  return visto_ && horario_.hasta <= visto_->hora;
}

bool KeepAwake::HorarioLoQuiere() const noexcept {
  return horario_.habilitado && visto_ &&
         DentroDeVentana(*visto_, horario_.desde, horario_.hasta, horario_.dias);
}

void KeepAwake::RestaurarProgramas(std::vector<std::wstring> programas) {
  programas_.clear();
  for (std::wstring& programa : programas) {
    const bool repetido = std::ranges::any_of(
        programas_, [&](const std::wstring& p) { return MismoPrograma(p, programa); });
    // The first spelling of a repeated name stays, in its place in the list.
    if (!repetido) programas_.push_back(std::move(programa));
  }
}

void KeepAwake::Vigilar(std::wstring programa) {
  if (std::ranges::any_of(programas_,
                          [&](const std::wstring& p) { return MismoPrograma(p, programa); })) {
    return;
  }
  // Joining the list does not switch anything on; that waits for EnMarcha to report the program
  // running.
  programas_.push_back(std::move(programa));
  programasChanged_.Notify();
}

void KeepAwake::Olvidar(std::wstring_view programa) {
  if (std::erase_if(programas_,
                    [&](const std::wstring& p) { return MismoPrograma(p, programa); }) == 0) {
    return;
  }
  programasChanged_.Notify();
}

void KeepAwake::EnMarcha(std::vector<std::wstring> enMarcha) {
  // News turned away here is not stored, so the same list handed in again later still counts as a
  // change.
  if (cerrando_ || informandoError_ || enMarcha == enMarcha_) return;
  enMarcha_ = std::move(enMarcha);
  if (!enMarcha_.empty()) {
    Encender();
    // Without this, the end of an earlier limit would switch the program off while a listed one
    // runs.
    if (activo_) limite_ = {};
  } else if (HorarioLoQuiere()) {
    if (activo_) {
      limite_ = {};
    } else {
      Encender();
    }
  } else {
    Apagar();
  }
  Avisar();
}

Subscription KeepAwake::ObserveRetencion(std::function<void(bool retener)> changed) {
  return retencion_.Add(std::move(changed));
}

bool KeepAwake::RetieneSistema() const noexcept {
  if (!activo_ || cerrando_) return false;
  return !(sesion_ == Sesion::Bloqueada && permitirSuspenderBloqueada_);
}

Aviso KeepAwake::AvisoActual() const noexcept {
  if (!activo_) return Aviso::Ninguno;
  switch (sesion_) {
    case Sesion::Bloqueada:
      return permitirSuspenderBloqueada_ ? Aviso::SesionBloqueadaSuspender : Aviso::SesionBloqueada;
    case Sesion::Desconectada:
      return Aviso::SesionDesconectada;
    case Sesion::Abierta:
      break;
  }
  return teclaNoLlega_ ? Aviso::TeclaNoLlega : Aviso::Ninguno;
}

void KeepAwake::TeclaLlego(bool llego) {
  // Apagar has cleared the flag, so a late report must not set it again while inactive.
  if (!activo_ || teclaNoLlega_ == !llego) return;
  teclaNoLlega_ = !llego;
  Avisar();
}

void KeepAwake::CambioDeSesion(Sesion sesion) {
  if (sesion == sesion_) return;
  sesion_ = sesion;
  Avisar();
}

void KeepAwake::PermitirSuspenderBloqueada(bool permitir) {
  if (permitir == permitirSuspenderBloqueada_) return;
  permitirSuspenderBloqueada_ = permitir;
  Avisar();
}

Subscription KeepAwake::ObserveSchedule(std::function<void()> changed) {
  return scheduleChanged_.Add(std::move(changed));
}

void KeepAwake::Restaurar(const Horario& horario) {
  horario_ = {.desde = MinutoEntero(horario.desde),
              .hasta = MinutoEntero(horario.hasta),
              .habilitado = horario.habilitado,
              .dias = static_cast<Dias>(horario.dias & kTodosLosDias)};
  // habilitado stays false in this copy; Elegido() reads it from horario_.
  elegido_ = {.desde = horario_.desde, .hasta = horario_.hasta, .dias = horario_.dias};
}

bool KeepAwake::LucesPermitidas() const noexcept {
  return activo_ && HiloVivo();
}

void KeepAwake::CrearHilo() {
  // Set before the worker is made, since the worker takes it as its run flag; cleared again below
  // if creation throws or gives back nothing.
  Ejecutando = true;
  try {
    Hilo = makeWorker_(Ejecutando);
    if (Hilo) return;
  } catch (const std::exception&) {
    Hilo.reset();
  }
  Ejecutando = false;
  informandoError_ = true;
  reportFailure_();
  informandoError_ = false;
}

void KeepAwake::Activar() {
  Encender();
  Avisar();
}

void KeepAwake::Desactivar() {
  Apagar();
  Avisar();
}

void KeepAwake::ActivarAMano() {
  if (informandoError_) return;
  Encender();
  limite_ = {};
  // Left in force, the schedule would undo the choice at the next look: switched on at 23:00 with
  // a window of 09:00 to 17:00, the program would go off again.
  horario_.habilitado = false;
  Avisar();
  AvisarHorario();
}

void KeepAwake::DesactivarAMano() {
  if (informandoError_) return;
  Apagar();
  horario_.habilitado = false;
  Avisar();
  AvisarHorario();
}

void KeepAwake::ActivarHasta(std::chrono::system_clock::time_point fin) {
  ActivarConLimite({.tipo = Limite::Tipo::Hora, .fin = fin, .proceso = {}});
}

void KeepAwake::ActivarMientras(std::wstring proceso) {
  ActivarConLimite({.tipo = Limite::Tipo::Proceso, .proceso = std::move(proceso)});
}

void KeepAwake::ActivarConLimite(Limite limite) {
  if (informandoError_) return;
  Encender();
  if (!activo_) return;  // no worker: nothing changed
  limite_ = std::move(limite);
  horario_.habilitado = false;
  Avisar();
  AvisarHorario();
}

void KeepAwake::Mirar(Momento ahora) {
  // A look that comes while the program closes must not make a worker again.
  if (cerrando_) return;
  ComprobarFin(ahora.reloj);
  // -1 means no look yet, so the first one is not taken for a new day.
  const bool nuevoDia = diaVisto_ != -1 && ahora.dia != diaVisto_;
  diaVisto_ = ahora.dia;
  // An end tomorrow, in time or the schedule's, may have become today.
  if (nuevoDia && (limite_.tipo == Limite::Tipo::Hora || MotivoActual() == Motivo::Horario)) {
    Avisar();
  }
  ComprobarHorario(ahora);
}

void KeepAwake::ComprobarFin(std::chrono::system_clock::time_point ahora) {
  if (limite_.tipo == Limite::Tipo::Hora && ahora >= limite_.fin) Terminar();
}

void KeepAwake::TerminoProceso() {
  if (limite_.tipo == Limite::Tipo::Proceso) Terminar();
}

void KeepAwake::Terminar() {
  if (informandoError_) return;
  // Copied first because Apagar empties limite_, and the observers of the end need to know which
  // limit it was.
  const Limite ended = limite_;
  // Inactive as by "Desactivar"; the schedule was taken out of force when the activation began,
  // and its end is no choice of the user's to remember: with two instances, another's newer
  // schedule stays.
  Apagar();
  Avisar();
  fin_.Notify(ended);
}

void KeepAwake::Encender() {
  // A worker that has ended is dropped before CrearHilo raises the run flag again for its
  // successor.
  if (Hilo && !Hilo->Alive()) Hilo.reset();
  if (!Hilo) {
    CrearHilo();
    if (!Hilo) return;
  }
  // Needed for a new worker too, as the factory makes it frozen.
  Hilo->Unfreeze();
  activo_ = true;
}

void KeepAwake::Apagar() {
  // Frozen rather than stopped, so the next Encender can reuse it.
  if (Hilo) Hilo->Freeze();
  activo_ = false;
  teclaNoLlega_ = false;  // the next activation judges its own presses
  limite_ = {};
}

void KeepAwake::Habilitar(double desde, double hasta, Dias dias) {
  elegido_ = {.desde = MinutoEntero(desde),
              .hasta = MinutoEntero(hasta),
              .dias = static_cast<Dias>(dias & kTodosLosDias)};
  horario_ = elegido_;
  // Putting the schedule in force does not switch the program on or off; the next ComprobarHorario
  // does.
  horario_.habilitado = true;
  limite_ = {};  // the schedule takes over
  Avisar();
  AvisarHorario();
}

void KeepAwake::Deshabilitar(double desde, double hasta, Dias dias) {
  elegido_ = {.desde = MinutoEntero(desde),
              .hasta = MinutoEntero(hasta),
              .dias = static_cast<Dias>(dias & kTodosLosDias)};
  // Clears the bounds and habilitado but leaves activo_ and the limit alone: an active program
  // stays active.
  horario_ = {};
  Avisar();
  AvisarHorario();
}

void KeepAwake::ComprobarHorario(Momento now) {
  // Stored even while a report is up, so HorarioLoQuiere judges by the latest look.
  visto_ = now;
  if (informandoError_) return;
  switch (engine::ComprobarHorario(horario_, now, activo_)) {
    case Cambio::Activar:
      Activar();
      break;
    case Cambio::Desactivar:
      // Outside its window the schedule lets the listed programs keep the program active.
      if (enMarcha_.empty()) Desactivar();
      break;
    case Cambio::Ninguno:
      break;
  }
}

// The schedule stays in force, so the next look inside its window makes a new worker. The limit is
// dropped without telling the observers of its end.
void KeepAwake::FinHilo() {
  if (Hilo && !Hilo->Alive()) {
    Hilo.reset();
    activo_ = false;
    teclaNoLlega_ = false;
    limite_ = {};
    Avisar();
  }
}

bool KeepAwake::Detener() {
  // Set first, because it makes RetieneSistema false; the retention is then released even when no
  // worker is alive.
  cerrando_ = true;
  RevisarRetencion();
  if (!HiloVivo()) return false;
  // Stop clears the run flag and cuts the worker's wait short; it ends within milliseconds,
  // frozen or not.
  Hilo->Stop();
  return true;
}

void KeepAwake::Esperar(std::chrono::milliseconds timeout) {
  if (Hilo) Hilo->WaitForEnd(timeout);
  Hilo.reset();
}

void KeepAwake::Avisar() {
  RevisarRetencion();
  views_.Notify();
}

void KeepAwake::RevisarRetencion() {
  const bool retener = RetieneSistema();
  if (retener == retenido_) return;
  // Stored before notifying, so an observer that leads back here does not cause a second notice of
  // the same value.
  retenido_ = retener;
  retencion_.Notify(retener);
}

void KeepAwake::AvisarHorario() {
  scheduleChanged_.Notify();
}

}  // namespace engine
