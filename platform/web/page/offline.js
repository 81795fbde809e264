// Registers the service worker that keeps the site for visits without a network.
// Only pages served over HTTP(S) can have one; where the browser gives none, the
// page works as before, and says why on its console's information level.
'use strict';

(() => {
    if (location.protocol !== 'http:' && location.protocol !== 'https:') return;
    const noCopy = reason => console.info('marivane: no offline copy: ' + reason);
    function register() {
        try {
            // Absent outside a secure context (HTTPS or this machine).
            if (!navigator.serviceWorker) return noCopy('the browser offers no service worker here');
            navigator.serviceWorker.register('service-worker.js').catch(noCopy);
        } catch (error) {
            // Some browsers throw on reading it where storage is forbidden.
            noCopy(error);
        }
    }
    // After the page's own downloads, which the worker's would slow.
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
})();
