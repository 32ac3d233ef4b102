// The page that stands in for a panel page that failed to load or did not answer in time. It says it is ready, so
// that it shows, and offers to load the page again. It serves the panel ("crossterminal.common") and the child view
// beside it, whose script object has methods of its own.
'use strict';

const CHILD_PAGE = '../../../../default/html/crossterminal/childContainer.html';
let inChild = false;

function retry() {
    if (inChild) {
        location.href = CHILD_PAGE;
        return;
    }
    kvelka.call('crossterminal.common.reloadUrl', {});
}

document.getElementById('retry').addEventListener('click', retry);
document.addEventListener('keydown', event => {
    if (event.key === 'Enter' || event.key === 'F5') {
        retry();
        event.preventDefault();
    }
});

kvelka.ready.then(() => kvelka.call('crossterminal.common.pageReady', {}).catch(() => {
    inChild = true;
    return kvelka.call('setPageReady');
})).finally(() => document.getElementById('retry').focus());
